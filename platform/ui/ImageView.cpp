// Picture widgets.
#include "platform/ui/ImageView.h"

namespace platform::ui {

// Shows one picture filling the widget's content box, plain or nine-sliced, tinted by the widget's
// colour and displayed opacity. A picture sets the widget's size only until a size is given
// through setContentSize.
std::shared_ptr<ImageView> ImageView::create(const std::string &file) {
    auto v = std::make_shared<ImageView>();
    if (!file.empty()) v->loadTexture(file);
    return v;
}

void ImageView::loadTexture(const std::string &file) {
    image_.load(file);
    // Calls the base class directly: the override would set customSize_, and later pictures could
    // no longer resize the widget.
    if (!customSize_ && image_.valid()) Widget::setContentSize(image_.size());
}

void ImageView::setContentSize(const Size &s) {
    customSize_ = true;
    Widget::setContentSize(s);
}

void ImageView::draw(Canvas &canvas, const Transform &world) {
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    Color4B tint(getColor(), getDisplayedOpacity());
    if (scale9_)
        image_.drawNineSlice(canvas, world, box, insets_, tint);
    else
        image_.draw(canvas, world, box, tint, flipX_, flipY_);
}

void ImageView::copySpecialProperties(const Widget &from) {
    // Unchecked cast: `from` must be an ImageView.
    const auto &v = static_cast<const ImageView &>(from);
    image_ = v.image_;
    scale9_ = v.scale9_;
    insets_ = v.insets_;
    flipX_ = v.flipX_;
    flipY_ = v.flipY_;
    customSize_ = v.customSize_;
}

} // namespace platform::ui
