// The screens' side of the tutorial: where the tutorial's maker and rules are kept, and the anchors that go
// nowhere while no tutorial is installed.
#include "Classes/shell/TutorialAnchors.h"

namespace tutorial {

namespace {

// Anchors of a screen without a tutorial: taken and forgotten.
class NoTutorial : public Anchors {
  public:
    void anchor(int, const platform::ui::WidgetPtr &) override {}
    void unanchor(int) override {}
    void clearAnchors() override {}
    void setSpot(Spot, platform::Node *) override {}
    void setControl(Control, const platform::ui::WidgetPtr &) override {}
    void setSkills(std::vector<SkillAnchor>) override {}
    void setTouchListener(platform::TouchListener *) override {}
    void setMapTouchListener(platform::MultiTouchListener *) override {}
    void setSaleRow(int) override {}
    void setMapView(MapView) override {}
    bool isPointing() const override { return false; }
    void pointAt(int) override {}
};

LayerMaker &maker() {
    static LayerMaker m;
    return m;
}

MapRules &rules() {
    static MapRules r;
    return r;
}

std::function<int()> &front() {
    static std::function<int()> f;
    return f;
}

} // namespace

void setMapRules(MapRules r) { rules() = std::move(r); }

const MapRules &mapRules() { return rules(); }

void setManorFront(std::function<int()> f) { front() = std::move(f); }

int manorFront() { return front() ? front()() : NO_MANOR; }

void setLayerMaker(LayerMaker m) { maker() = std::move(m); }

Anchors &attach(platform::Node *host, int screen,
                std::initializer_list<std::pair<int, platform::ui::WidgetPtr>> buttons, int z) {
    static NoTutorial nowhere;
    std::shared_ptr<Anchors> anchors = maker() ? maker()(screen) : nullptr;
    auto layer = std::dynamic_pointer_cast<platform::Node>(anchors);
    if (!layer) return nowhere;
    for (const auto &[id, widget] : buttons)
        anchors->anchor(id, widget);
    if (host) host->addChild(layer, z, "guide");
    return *anchors;
}

Anchors *anchorsOf(platform::Node *host) {
    return host ? dynamic_cast<Anchors *>(host->getChildByName("guide")) : nullptr;
}

} // namespace tutorial
