// A screen hands its anchors to whatever tutorial is installed: none (a screen built alone, in a test or a tool)
// takes them and adds nothing, and an installed one gets its layer over the screen with the anchors in order.
#include "Classes/shell/TutorialAnchors.h"

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands in for a tutorial's layer: it is a node, so it can be added to a screen, and it keeps
// each anchor call in the order it came. The other setters do nothing, so only the screen number
// and the anchors can be checked through it.
class RecordingLayer : public platform::Node, public tutorial::Anchors {
  public:
    explicit RecordingLayer(int screen) : screen(screen) {}
    void anchor(int id, const platform::ui::WidgetPtr &widget) override { anchored.push_back({id, widget}); }
    void unanchor(int) override {}
    void clearAnchors() override {}
    void setSpot(tutorial::Spot, platform::Node *) override {}
    void setControl(tutorial::Control, const platform::ui::WidgetPtr &) override {}
    void setSkills(std::vector<tutorial::SkillAnchor>) override {}
    void setTouchListener(platform::TouchListener *) override {}
    void setMapTouchListener(platform::MultiTouchListener *) override {}
    void setSaleRow(int) override {}
    void setMapView(tutorial::MapView) override {}
    bool isPointing() const override { return false; }
    void pointAt(int) override {}

    int screen;
    std::vector<std::pair<int, platform::ui::WidgetPtr>> anchored;
};

// Empties the layer maker when the test's scope ends, even when a failed ASSERT returns early, so
// a maker set by one test can't reach the next. The second test's maker holds a reference to a
// local, which must not be used after that test.
struct MakerBack {
    ~MakerBack() { tutorial::setLayerMaker({}); }
};

} // namespace

// The maker is emptied first, so the result doesn't hang on what ran before.
TEST(TutorialAnchors, WithoutATutorialTheAnchorsGoNowhere) {
    MakerBack back;
    tutorial::setLayerMaker({});
    auto host = platform::Node::create();
    tutorial::Anchors &anchors =
        tutorial::attach(host.get(), tutorial::BUILD, {{1, platform::ui::Widget::create()}}, 10000);
    // With no layer, attach still returns an object that takes calls, so a screen needs no check
    // of its own before using it.
    anchors.anchor(2, platform::ui::Widget::create());
    anchors.pointAt(2);
    EXPECT_FALSE(anchors.isPointing());
    EXPECT_TRUE(host->getChildren().empty());
    EXPECT_EQ(nullptr, tutorial::anchorsOf(host.get()));
}

TEST(TutorialAnchors, AnInstalledTutorialLaysItsLayerOverTheScreen) {
    MakerBack back;
    std::shared_ptr<RecordingLayer> made;
    // The maker runs inside attach; keeping a shared pointer in `made` lets the checks below look
    // at the very layer that was attached.
    tutorial::setLayerMaker([&made](int screen) {
        made = std::make_shared<RecordingLayer>(screen);
        return made;
    });
    auto host = platform::Node::create();
    const platform::ui::WidgetPtr backButton = platform::ui::Widget::create(), row = platform::ui::Widget::create();
    tutorial::Anchors &anchors = tutorial::attach(host.get(), tutorial::BUILD, {{1, backButton}, {110101, row}}, 10000);

    ASSERT_TRUE(made);
    EXPECT_EQ(made.get(), &anchors);
    EXPECT_EQ(tutorial::BUILD, made->screen);
    ASSERT_EQ(2u, made->anchored.size());
    EXPECT_EQ(1, made->anchored[0].first);
    EXPECT_EQ(backButton, made->anchored[0].second);
    // The order of the list given to attach is kept: 1 comes first although 110101 follows it in
    // the same call.
    EXPECT_EQ(110101, made->anchored[1].first);
    EXPECT_EQ(made.get(), host->getChildByName("guide"));
    EXPECT_EQ(10000, made->getLocalZOrder());
    EXPECT_EQ(&anchors, tutorial::anchorsOf(host.get()));
}
