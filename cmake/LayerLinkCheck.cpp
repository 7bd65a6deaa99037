// The program that a screen library is linked into whole, to show it needs nothing from the layers above it.
int main() { return 0; }
