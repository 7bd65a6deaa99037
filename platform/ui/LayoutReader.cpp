// Reads layout JSON into widgets: one builder per kind, shared keys for every node, layout rules kept on the
// widgets so screens can size a layout to the window and lay it out again.
#include "platform/ui/LayoutReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/JsonRead.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {

// Turns JSON text into a widget tree and hands back its root, or null when the read fails.
// createNodeFromText parses the text and passes it to a Builder, whose build calls itself for
// every child: make picks the function for the node's kind, common then applies the shared keys,
// and the children follow. The first failure is kept in the Builder and unwinds the read as null
// pointers. Once the tree stands, layoutRoot applies the root's rules. Timelines take a shorter
// path through TimelineData. The text translator is process-wide and used by every layout read.
constexpr int kMaxDepth = 64;
// Limits how many included files may be open below the top one, while kMaxDepth counts node levels
// inside one file, since makeProject starts each included file at depth 0 again. Depths 0 to 64
// pass, which gives 65 levels per file, so together the two limits bound the recursion of build to
// 9 files of 65 levels each.
constexpr int kMaxNesting = 8;

using json::Value;

// Guards textTranslator, which one thread may replace while another is building a layout. Hold it
// for every access to the function object.
std::mutex translatorMutex;
std::function<std::string(const std::string &)> textTranslator;

// Passes a text from the layout through the translator, or returns it unchanged when it is empty
// or no translator is set.
std::string shown(const std::string &text) {
    std::function<std::string(const std::string &)> translate;
    {
        // The function is copied under the lock and called after the lock is released. The mutex
        // is not recursive, so a translator that itself called setTextTranslator would deadlock if
        // it ran while the lock was held.
        std::lock_guard<std::mutex> guard(translatorMutex);
        translate = textTranslator;
    }
    return translate && !text.empty() ? translate(text) : text;
}

// State of one read, shared by the top file and the files it includes. Functions returning bool
// report failure with false and those returning a widget with null; in both cases the caller has
// to stop at once and pass the failure up.
struct Builder {
    std::string file;
    // Message of the first failure, empty until then. createNodeFromText logs it after the whole
    // tree has been given up.
    std::string error;
    std::vector<std::string> including; // nested layout files being read, to refuse a loop
    // Number of included files open at the moment, not counting the top one; makeProject raises
    // and lowers it together with the entries of "including".
    int nesting = 0;

    // Records the message unless an earlier one is already there, and returns false so that bool
    // functions can write "return fail(...)". The path comes from build, so a bad key reads like:
    // node "menu/ok": "z" must be an integer. An empty path, as for a root without a name, is
    // written as root.
    bool fail(const std::string &where, const std::string &what) {
        if (error.empty()) error = (where.empty() ? std::string("root") : "node \"" + where + "\"") + ": " + what;
        return false;
    }

    // A member check: on a wrongly shaped member the node fails with the key's name.
    bool check(bool ok, const std::string &where, const char *key, const char *shape) {
        // The member has already been read when this runs, because "ok" is the result of the json
        // call in the argument. Callers chain the checks with ||, so reading stops at the first
        // bad key and that key is the one reported.
        if (ok) return true;
        return fail(where, std::string("\"") + key + "\" must be " + shape);
    }

    // Leaves "out" alone when the key is missing. The numbers are gathered in a local array first,
    // so a bad third number does not leave half of the insets changed.
    bool readInsets(const Value &v, const std::string &where, CapInsets &out) {
        if (!json::has(v, "capInsets")) return true;
        const Value &a = v["capInsets"];
        float f[4];
        if (!a.IsArray() || a.Size() != 4) return fail(where, "\"capInsets\" must be [left, top, right, bottom]");
        for (rapidjson::SizeType i = 0; i < 4; ++i)
            if (!json::number(a[i], f[i]) || f[i] < 0) return fail(where, "\"capInsets\" must be 4 numbers >= 0");
        // Relies on CapInsets declaring its members in the order left, top, right, bottom, the
        // same order as the JSON array: [10, 4, 12, 6] gives left 10, top 4, right 12, bottom 6.
        // Reordering the struct would silently swap the sides.
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }

    // Maps a word in the JSON to an enum value through the given table. A missing key keeps the
    // caller's default in "out"; a word that is not in the table, including one in different case,
    // is an error and not a fallback to the default.
    template <typename Enum>
    bool readEnum(const Value &v, const char *key, const std::string &where, const std::map<std::string, Enum> &names,
                  Enum &out) {
        std::string text;
        if (!json::has(v, key)) return true;
        if (!json::getString(v, key, text)) return fail(where, std::string("\"") + key + "\" must be text");
        auto it = names.find(text);
        if (it == names.end()) return fail(where, std::string("\"") + key + "\" has no value \"" + text + "\"");
        out = it->second;
        return true;
    }

    // A panel's (or a scrolling view's) background colour or picture.
    bool background(const Value &v, const std::string &where, Layout &w) {
        Color3B bg;
        float bgOpacity = 255;
        std::string image;
        bool scale9 = false;
        CapInsets insets;
        // Everything is read and checked before the panel is touched. The range test on the
        // opacity also runs when the key is missing and then passes on the default of 255.
        if (!check(json::getColor(v, "bgColor", bg), where, "bgColor", "\"#rrggbb\"") ||
            !check(json::getFloat(v, "bgOpacity", bgOpacity) && bgOpacity >= 0 && bgOpacity <= 255, where, "bgOpacity",
                   "a number 0-255") ||
            !check(json::getString(v, "bgImage", image), where, "bgImage", "text") ||
            !check(json::getBool(v, "scale9", scale9), where, "scale9", "true or false") ||
            !readInsets(v, where, insets))
            return false;
        // The colour is set only when the key is there, because Layout holds it as an optional:
        // setting the local default would give a panel without "bgColor" a background it never
        // asked for.
        if (json::has(v, "bgColor")) w.setBackGroundColor(bg);
        // The cast drops the fraction, so 127.9 becomes 127. It depends on the range check above,
        // since converting a float such as 300 to an 8-bit integer is undefined in C++.
        w.setBackGroundColorOpacity(static_cast<std::uint8_t>(bgOpacity));
        if (!image.empty()) w.setBackGroundImage(image);
        w.setBackGroundImageScale9Enabled(scale9);
        w.setBackGroundImageCapInsets(insets);
        return true;
    }

    std::shared_ptr<Widget> make(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeNode(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeLayout(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeText(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeImage(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeButton(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeSlider(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeCheckBox(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeScroll(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeLoadingBar(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeProgress(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeSprite(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeParticle(const std::string &kind, const Value &v, const std::string &where);
    std::shared_ptr<Widget> makeProject(const std::string &kind, const Value &v, const std::string &where);
    bool common(const Value &v, Widget &w, const std::string &where, const std::string &kind);
    std::shared_ptr<Widget> build(const Value &v, int depth, const std::string &parentPath);
};

// Applies the keys shared by all kinds to a widget that make has just built. It must run after
// make, because several defaults are read from the widget itself. A failure may leave the widget
// half set up, which does no harm as build then drops it.
bool Builder::common(const Value &v, Widget &w, const std::string &where, const std::string &kind) {
    // Tag, touch and propagate start from the widget's own values, so a kind that sets them
    // differently keeps its choice when the key is missing. The other defaults here are fixed, and
    // being written without a condition they replace whatever the kind's function had set: a
    // missing "swallow" means true, a missing "scale" means 1.
    int tag = w.getTag(), z = 0;
    float x = 0, y = 0, sx = 1, sy = 1, rot = 0, opacity = 255;
    bool visible = true, touch = w.isTouchEnabled(), swallow = true, propagate = w.isPropagateTouchEvents(),
         enabled = true;
    std::string userData;
    Color3B color = Color3B::WHITE;
    if (!check(json::getInt(v, "tag", tag), where, "tag", "an integer") ||
        !check(json::getInt(v, "z", z), where, "z", "an integer") ||
        !check(json::getScale(v, "scale", sx, sy), where, "scale", "a number or [sx, sy]") ||
        !check(json::getFloat(v, "rotation", rot), where, "rotation", "a number") ||
        !check(json::getFloat(v, "opacity", opacity) && opacity >= 0 && opacity <= 255, where, "opacity",
               "a number 0-255") ||
        !check(json::getBool(v, "visible", visible), where, "visible", "true or false") ||
        !check(json::getBool(v, "touch", touch), where, "touch", "true or false") ||
        !check(json::getBool(v, "swallow", swallow), where, "swallow", "true or false") ||
        !check(json::getBool(v, "propagate", propagate), where, "propagate", "true or false") ||
        !check(json::getBool(v, "enabled", enabled), where, "enabled", "true or false") ||
        !check(json::getString(v, "userData", userData), where, "userData", "text"))
        return false;
    // Texts take "color" as their text colour; everything else as a tint.
    if (kind != "text" && kind != "textfield" &&
        !check(json::getColor(v, "color", color), where, "color", "\"#rrggbb\""))
        return false;
    w.setTag(tag);
    w.setLocalZOrder(z);
    w.setScale(sx, sy);
    w.setRotation(rot);
    w.setOpacity(static_cast<std::uint8_t>(opacity));
    w.setVisible(visible);
    w.setTouchEnabled(touch);
    w.setSwallowTouches(swallow);
    w.setPropagateTouchEvents(propagate);
    w.setEnabled(enabled);
    // Tints only when asked to, so the widget's own colour stays otherwise. A "bmfont" is not
    // excluded and takes "color" as a tint, while "text" and "textfield" have already used the key
    // in makeText.
    if (json::has(v, "color") && kind != "text" && kind != "textfield") w.setColor(color);
    if (json::has(v, "userData")) w.setUserData(userData);

    // Starts from the current anchor, so the bottom-left anchor given by makeNode and makeProject
    // holds unless the file names another.
    Vec2 anchor = w.getAnchorPoint();
    if (!check(json::getPair(v, "anchor", anchor.x, anchor.y), where, "anchor", "[ax, ay]")) return false;
    w.setAnchorPoint(anchor);
    // The size the widget has by now, for example from a picture loaded in its make function,
    // serves as the default.
    Size size = w.getContentSize();
    if (!check(json::getPair(v, "size", size.width, size.height) && size.width >= 0 && size.height >= 0, where, "size",
               "[w, h] with w, h >= 0"))
        return false;
    // Must stay conditional even though "size" already holds the current value. Widgets may
    // override setContentSize to note that a size came from outside, as ImageView does to keep it
    // when another picture is loaded, so writing the same size back would count as a choice of the
    // layout.
    if (json::has(v, "size")) w.setContentSize(size);
    if (!check(json::getPair(v, "pos", x, y), where, "pos", "[x, y]")) return false;
    w.setPosition(x, y);

    // The rules are stored on the widget instead of being worked out here, because the parent's
    // size is not known yet: children are built before the root gets its final size in layoutRoot.
    LayoutRules &r = w.layoutRules();
    float px = 0, py = 0;
    bool hx = false, hy = false;
    if (!check(json::getPair(v, "percentPos", px, py, &hx, &hy), where, "percentPos", "[px, py] (null keeps an axis)"))
        return false;
    // Values are fractions of the parent, not hundredths: layoutRoot multiplies by them directly,
    // so 0.5 is the middle. With [0.5, null] only percentX is set, and the vertical place stays as
    // "pos" gave it.
    if (json::has(v, "percentPos")) {
        if (hx) r.percentX = px;
        if (hy) r.percentY = py;
    }
    // The flags still hold the answer for "percentPos", so they are cleared before the next pair
    // uses them.
    hx = hy = false;
    if (!check(json::getPair(v, "percentSize", px, py, &hx, &hy), where, "percentSize",
               "[pw, ph] (null keeps an axis)"))
        return false;
    if (json::has(v, "percentSize")) {
        if (hx) r.percentWidth = px;
        if (hy) r.percentHeight = py;
    }
    if (json::has(v, "margin")) {
        const Value &m = v["margin"];
        if (!m.IsObject()) return fail(where, "\"margin\" must be an object of left/right/top/bottom");
        // Slots and names are matched by index and must stay in the same order. A side missing
        // from the object keeps its empty optional, which is different from a margin of 0:
        // layoutRoot stretches only when both opposite sides are set.
        std::optional<float> *slots[4] = {&r.left, &r.right, &r.top, &r.bottom};
        const char *names[4] = {"left", "right", "top", "bottom"};
        for (int i = 0; i < 4; ++i) {
            if (!json::has(m, names[i])) continue;
            float f = 0;
            if (!json::number(m[names[i]], f))
                return fail(where, std::string("margin \"") + names[i] + "\" must be a number");
            *slots[i] = f;
        }
    }
    return true;
}

// A plain node: a widget with no look of its own, placed by its bottom-left corner.
std::shared_ptr<Widget> Builder::makeNode(const std::string &, const Value &, const std::string &) {
    auto w = Widget::create();
    w->setAnchorPoint({0, 0});
    return w;
}

// A panel: background colour or picture, optional clipping.
std::shared_ptr<Widget> Builder::makeLayout(const std::string &, const Value &v, const std::string &where) {
    auto w = Layout::create();
    bool clip = false;
    if (!background(v, where, *w) || !check(json::getBool(v, "clip", clip), where, "clip", "true or false"))
        return nullptr;
    // Panels do not clip unless told to, whereas makeScroll starts from true.
    w->setClippingEnabled(clip);
    return w;
}

// A label, a bitmap-font label or a text field, with its font, size, colour, area and alignment.
std::shared_ptr<Widget> Builder::makeText(const std::string &kind, const Value &v, const std::string &where) {
    std::string s1, s2, s3;
    std::shared_ptr<TextBase> t;
    float size = 24;
    if (!check(json::getString(v, "text", s1), where, "text", "text") ||
        !check(json::getFloat(v, "fontSize", size) && size > 0 && size <= 512, where, "fontSize", "a number 1-512"))
        return nullptr;
    // Translated once here, ahead of the branches, so all three kinds show the translated text.
    // The placeholder of a text field is translated separately below.
    s1 = shown(s1);
    if (kind == "bmfont") {
        if (!check(json::getString(v, "fnt", s2), where, "fnt", "text")) return nullptr;
        t = TextBMFont::create("", s2);
    } else if (kind == "text") {
        if (!check(json::getString(v, "font", s2), where, "font", "text")) return nullptr;
        t = Text::create("", s2, size);
    } else {
        int maxLength = 0;
        Color3B ph{160, 160, 160};
        if (!check(json::getString(v, "font", s2), where, "font", "text") ||
            !check(json::getString(v, "placeholder", s3), where, "placeholder", "text") ||
            !check(json::getInt(v, "maxLength", maxLength) && maxLength >= 0, where, "maxLength", "an integer >= 0") ||
            !check(json::getColor(v, "placeholderColor", ph), where, "placeholderColor", "\"#rrggbb\""))
            return nullptr;
        // Text fields are finished and returned inside this branch, so the area, alignment and
        // shrink keys further down are not read for them.
        auto field = TextField::create(shown(s3), s2, size);
        field->setMaxLength(maxLength);
        field->setPlaceHolderColor(Color4B(ph, 255));
        Color3B c = Color3B::WHITE;
        if (!check(json::getColor(v, "color", c), where, "color", "\"#rrggbb\"")) return nullptr;
        field->setTextColor(Color4B(c, 255));
        field->setString(s1);
        return field;
    }
    // Starts from the label's own colour. Only "text" replaces it from the file; for a bitmap-font
    // label the same key is applied later by common as a tint.
    Color3B c = t->getTextColor().rgb();
    if (kind == "text" && !check(json::getColor(v, "color", c), where, "color", "\"#rrggbb\"")) return nullptr;
    Size area;
    TextHAlign h = TextHAlign::Left;
    TextVAlign va = TextVAlign::Top;
    bool shrink = false;
    if (!check(json::getPair(v, "areaSize", area.width, area.height) && area.width >= 0 && area.height >= 0, where,
               "areaSize", "[w, h] with w, h >= 0") ||
        !check(json::getBool(v, "shrinkToFit", shrink), where, "shrinkToFit", "true or false") ||
        !readEnum<TextHAlign>(
            v, "hAlign", where,
            {{"left", TextHAlign::Left}, {"center", TextHAlign::Center}, {"right", TextHAlign::Right}}, h) ||
        !readEnum<TextVAlign>(
            v, "vAlign", where,
            {{"top", TextVAlign::Top}, {"center", TextVAlign::Center}, {"bottom", TextVAlign::Bottom}}, va))
        return nullptr;
    t->setTextColor(Color4B(c, 255));
    t->setTextHorizontalAlignment(h);
    t->setTextVerticalAlignment(va);
    t->setTextAreaSize(area);
    // A text longer in another language than the one laid out shrinks into its area instead of running over.
    t->setShrinkToFit(shrink);
    t->setString(s1);
    return t;
}

// A picture, optionally nine-sliced and flipped.
std::shared_ptr<Widget> Builder::makeImage(const std::string &, const Value &v, const std::string &where) {
    std::string s1;
    bool b = false;
    auto w = std::make_shared<ImageView>();
    CapInsets insets;
    bool flipX = false, flipY = false;
    if (!check(json::getString(v, "image", s1), where, "image", "text") ||
        !check(json::getBool(v, "scale9", b), where, "scale9", "true or false") ||
        !check(json::getBool(v, "flipX", flipX), where, "flipX", "true or false") ||
        !check(json::getBool(v, "flipY", flipY), where, "flipY", "true or false") || !readInsets(v, where, insets))
        return nullptr;
    // The picture is loaded before nine-slicing is turned on, because ImageView takes the
    // picture's size on loading only while nine-slicing is off and no size was set. A sliced image
    // without "size" thus starts at its picture's size, and common can still replace that
    // afterwards.
    if (!s1.empty()) w->loadTexture(s1);
    w->setScale9Enabled(b);
    w->setCapInsets(insets);
    w->setFlippedX(flipX);
    w->setFlippedY(flipY);
    return w;
}

// A button: its three pictures, its title and how it reacts to a press.
std::shared_ptr<Widget> Builder::makeButton(const std::string &, const Value &v, const std::string &where) {
    std::string s1, s2, s3;
    bool b = false;
    auto w = std::make_shared<Button>();
    std::string title, font;
    float size = 24;
    Color3B tc = Color3B::WHITE;
    CapInsets insets;
    bool zoom = false;
    if (!check(json::getString(v, "normal", s1), where, "normal", "text") ||
        !check(json::getString(v, "pressed", s2), where, "pressed", "text") ||
        !check(json::getString(v, "disabled", s3), where, "disabled", "text") ||
        !check(json::getString(v, "title", title), where, "title", "text") ||
        !check(json::getString(v, "titleFont", font), where, "titleFont", "text") ||
        !check(json::getFloat(v, "titleSize", size) && size > 0 && size <= 512, where, "titleSize", "a number 1-512") ||
        !check(json::getColor(v, "titleColor", tc), where, "titleColor", "\"#rrggbb\"") ||
        !check(json::getBool(v, "zoomOnPress", zoom), where, "zoomOnPress", "true or false") ||
        !check(json::getBool(v, "scale9", b), where, "scale9", "true or false") || !readInsets(v, where, insets))
        return nullptr;
    w->loadTextures(s1, s2, s3);
    // Only the title goes through the translator; the picture and font names are used as written
    // in the file.
    w->setTitleText(shown(title));
    w->setTitleFontName(font);
    w->setTitleFontSize(size);
    w->setTitleColor(tc);
    w->setPressedActionEnabled(zoom);
    w->setScale9Enabled(b);
    w->setCapInsets(insets);
    return w;
}

// A slider: its bar, its filled part, its knob and where it stands.
std::shared_ptr<Widget> Builder::makeSlider(const std::string &, const Value &v, const std::string &where) {
    std::string s1, s2, s3;
    auto w = Slider::create();
    int percent = 0;
    if (!check(json::getString(v, "bar", s1), where, "bar", "text") ||
        !check(json::getString(v, "progressBar", s2), where, "progressBar", "text") ||
        !check(json::getString(v, "ball", s3), where, "ball", "text") ||
        !check(json::getInt(v, "percent", percent), where, "percent", "an integer"))
        return nullptr;
    // A part without a file name is skipped, so the slider keeps whatever it was created with for
    // that part.
    if (!s1.empty()) w->loadBarTexture(s1);
    if (!s2.empty()) w->loadProgressBarTexture(s2);
    if (!s3.empty()) w->loadSlidBallTexture(s3);
    w->setPercent(percent);
    return w;
}

// A check box: its box, its tick and whether it is ticked.
std::shared_ptr<Widget> Builder::makeCheckBox(const std::string &, const Value &v, const std::string &where) {
    std::string s1, s2;
    bool b = false;
    auto w = CheckBox::create();
    if (!check(json::getString(v, "box", s1), where, "box", "text") ||
        !check(json::getString(v, "check", s2), where, "check", "text") ||
        !check(json::getBool(v, "selected", b), where, "selected", "true or false"))
        return nullptr;
    w->loadTextures(s1, s2);
    w->setSelected(b);
    return w;
}

// A scroll view or a list view: its direction, its background, clipping (on by default).
std::shared_ptr<Widget> Builder::makeScroll(const std::string &kind, const Value &v, const std::string &where) {
    // Held as a ScrollView so that the code after the branches serves both kinds. That works
    // because ListView derives from ScrollView and ScrollView from Layout, which also lets
    // background fill in either one.
    std::shared_ptr<ScrollView> w;
    ScrollDirection dir = ScrollDirection::Vertical;
    bool clip = true;
    if (kind == "listview") {
        auto lv = ListView::create();
        float margin = 0;
        // A list view takes "vertical" or "horizontal" only. "both" is in the table of the plain
        // scroll view alone, so on a list it fails as an unknown value.
        if (!check(json::getFloat(v, "itemMargin", margin), where, "itemMargin", "a number") ||
            !readEnum<ScrollDirection>(
                v, "direction", where,
                {{"vertical", ScrollDirection::Vertical}, {"horizontal", ScrollDirection::Horizontal}}, dir))
            return nullptr;
        lv->setItemsMargin(margin);
        w = lv;
    } else {
        w = ScrollView::create();
        if (!readEnum<ScrollDirection>(v, "direction", where,
                                       {{"vertical", ScrollDirection::Vertical},
                                        {"horizontal", ScrollDirection::Horizontal},
                                        {"both", ScrollDirection::Both}},
                                       dir))
            return nullptr;
    }
    if (!background(v, where, *w) || !check(json::getBool(v, "clip", clip), where, "clip", "true or false"))
        return nullptr;
    w->setDirection(dir);
    w->setClippingEnabled(clip);
    return w;
}

// A loading bar: its picture, its fill and the side it fills from.
std::shared_ptr<Widget> Builder::makeLoadingBar(const std::string &, const Value &v, const std::string &where) {
    std::string s1;
    float f = 0;
    auto w = std::make_shared<LoadingBar>();
    LoadingBarDirection dir = LoadingBarDirection::Left;
    if (!check(json::getString(v, "image", s1), where, "image", "text") ||
        !check(json::getFloat(v, "percent", f), where, "percent", "a number") ||
        !readEnum<LoadingBarDirection>(
            v, "direction", where, {{"left", LoadingBarDirection::Left}, {"right", LoadingBarDirection::Right}}, dir))
        return nullptr;
    if (!s1.empty()) w->loadTexture(s1);
    w->setPercent(f);
    w->setDirection(dir);
    return w;
}

// A progress timer: radial or a bar, its picture and how far it has run.
std::shared_ptr<Widget> Builder::makeProgress(const std::string &, const Value &v, const std::string &where) {
    std::string s1;
    float f = 0;
    bool b = false;
    auto w = std::make_shared<ProgressTimer>();
    ProgressType type = ProgressType::Radial;
    ProgressBarFrom from = ProgressBarFrom::Left;
    // The words of "barDirection" name the way the bar grows, while the enum names the side it
    // starts from. That is why "up" maps to Bottom and "down" to Top, yet "left" and "right" map
    // to the sides of the same name.
    if (!check(json::getString(v, "image", s1), where, "image", "text") ||
        !check(json::getFloat(v, "percent", f), where, "percent", "a number") ||
        !check(json::getBool(v, "reverse", b), where, "reverse", "true or false") ||
        !readEnum<ProgressType>(v, "type", where, {{"radial", ProgressType::Radial}, {"bar", ProgressType::Bar}},
                                type) ||
        !readEnum<ProgressBarFrom>(v, "barDirection", where,
                                   {{"left", ProgressBarFrom::Left},
                                    {"right", ProgressBarFrom::Right},
                                    {"up", ProgressBarFrom::Bottom},
                                    {"down", ProgressBarFrom::Top}},
                                   from))
        return nullptr;
    if (!s1.empty()) w->setImage(s1);
    w->setType(type);
    w->setPercentage(f);
    w->setReverseDirection(b);
    w->setBarFrom(from);
    return w;
}

// A sprite: a picture without widget rules of its own, optionally flipped.
std::shared_ptr<Widget> Builder::makeSprite(const std::string &, const Value &v, const std::string &where) {
    std::string s1;
    auto w = std::make_shared<Sprite>();
    bool flipX = false, flipY = false;
    if (!check(json::getString(v, "image", s1), where, "image", "text") ||
        !check(json::getBool(v, "flipX", flipX), where, "flipX", "true or false") ||
        !check(json::getBool(v, "flipY", flipY), where, "flipY", "true or false"))
        return nullptr;
    if (!s1.empty()) w->setTexture(s1);
    w->setFlippedX(flipX);
    w->setFlippedY(flipY);
    return w;
}

// A particle system read from its plist file.
std::shared_ptr<Widget> Builder::makeParticle(const std::string &, const Value &v, const std::string &where) {
    std::string s1;
    if (!check(json::getString(v, "file", s1), where, "file", "text")) return nullptr;
    return ParticleSystem::create(s1);
}

// Another layout file placed here (no file: an empty node); a file may not include itself.
std::shared_ptr<Widget> Builder::makeProject(const std::string &, const Value &v, const std::string &where) {
    std::string s1;
    if (!check(json::getString(v, "file", s1), where, "file", "text")) return nullptr;
    // The included root becomes a child of this extra node. The keys of the "project" node, such
    // as its name, position and scale, are applied by common to the outer node and do not
    // overwrite those the included file gives its own root.
    auto w = Widget::create();
    w->setAnchorPoint({0, 0});
    if (s1.empty()) return w;
    // Compares against the chain of files open right now, not all files seen so far. If a.json
    // includes b.json and b.json includes a.json, the chain is [a.json, b.json] and the second
    // a.json is refused, but one file may be placed twice side by side. Names are compared as
    // plain strings.
    for (const std::string &f2 : including)
        if (f2 == s1) {
            fail(where, "layout \"" + s1 + "\" includes itself");
            return nullptr;
        }
    if (nesting >= kMaxNesting) {
        fail(where, "layouts nested too deep");
        return nullptr;
    }
    std::string text = Files::readText(s1);
    if (text.empty()) {
        fail(where, "layout \"" + s1 + "\" not found");
        return nullptr;
    }
    rapidjson::Document doc;
    // The iterative flag makes RapidJSON keep its nesting state off the call stack. Deeply nested
    // input therefore cannot exhaust the stack during parsing, before build has had a chance to
    // apply its own depth limit.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        fail(where, "layout \"" + s1 + "\" is not a JSON object");
        return nullptr;
    }
    including.push_back(s1);
    ++nesting;
    // Depth starts over at 0 for the included file, and passing "where" on makes errors inside it
    // carry the full path from the top file. The document has to outlive this call, since build
    // reads its values in place.
    std::shared_ptr<Widget> inner = build(doc, 0, where);
    // Undone before the result is tested, so the chain and the count are right again on failure as
    // well as on success.
    --nesting;
    including.pop_back();
    if (!inner) return nullptr;
    w->addChild(inner);
    return w;
}

// Looks the kind up in a table built once and calls the matching member function. The kind is
// handed on because makeText and makeScroll serve several kinds and branch on it. A new kind needs
// an entry here, and also an exception in common if it uses "color" for something other than a
// tint.
std::shared_ptr<Widget> Builder::make(const std::string &kind, const Value &v, const std::string &where) {
    // One function per kind of widget; a kind may share its function with a close relative.
    using Maker = std::shared_ptr<Widget> (Builder::*)(const std::string &, const Value &, const std::string &);
    static const std::map<std::string, Maker> makers = {
        {"node", &Builder::makeNode},
        {"layout", &Builder::makeLayout},
        {"panel", &Builder::makeLayout},
        {"text", &Builder::makeText},
        {"bmfont", &Builder::makeText},
        {"textfield", &Builder::makeText},
        {"image", &Builder::makeImage},
        {"button", &Builder::makeButton},
        {"slider", &Builder::makeSlider},
        {"checkbox", &Builder::makeCheckBox},
        {"scrollview", &Builder::makeScroll},
        {"listview", &Builder::makeScroll},
        {"loadingbar", &Builder::makeLoadingBar},
        {"progress", &Builder::makeProgress},
        {"sprite", &Builder::makeSprite},
        {"particle", &Builder::makeParticle},
        {"project", &Builder::makeProject},
    };
    auto found = makers.find(kind);
    if (found == makers.end()) {
        fail(where, "unknown kind \"" + kind + "\"");
        return nullptr;
    }
    return (this->*found->second)(kind, v, where);
}

// Builds one node and everything below it. The order matters: the widget first, then the shared
// keys, then the children, and for scroll views the inner size at the end. One bad node anywhere
// gives null for the whole tree, not a tree with a gap.
std::shared_ptr<Widget> Builder::build(const Value &v, int depth, const std::string &parentPath) {
    if (!v.IsObject()) {
        fail(parentPath, "a node is not a JSON object");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        fail(parentPath, "nodes nested deeper than 64");
        return nullptr;
    }
    std::string name, kind = "node";
    if (!json::getString(v, "name", name)) {
        fail(parentPath, "\"name\" must be text");
        return nullptr;
    }
    // The name is read before the kind so that later errors can point at the node. With the parent
    // path "menu" and the name "ok" this gives "menu/ok"; a child of an unnamed root gets just its
    // own name.
    std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    if (!json::getString(v, "kind", kind)) {
        fail(where, "\"kind\" must be text");
        return nullptr;
    }
    std::shared_ptr<Widget> w = make(kind, v, where);
    if (!w) return nullptr;
    w->setName(name);
    if (!common(v, *w, where, kind)) return nullptr;
    if (json::has(v, "children")) {
        const Value &children = v["children"];
        if (!children.IsArray()) {
            fail(where, "\"children\" must be an array");
            return nullptr;
        }
        // A list view passes both casts, so the loop has to test for it first. Otherwise its
        // children would be added as plain scroll content and not as list items.
        auto *list = dynamic_cast<ListView *>(w.get());
        auto *scroll = dynamic_cast<ScrollView *>(w.get());
        for (const Value &c : children.GetArray()) {
            // The child comes back complete, with its own subtree and its z order already set by
            // common; that z order is passed along when the child is added, except for list items.
            std::shared_ptr<Widget> child = build(c, depth + 1, where);
            if (!child) return nullptr;
            if (list)
                list->pushBackCustomItem(child);
            else if (scroll)
                scroll->addChild(child, child->getLocalZOrder());
            else
                w->addChild(child, child->getLocalZOrder());
        }
    }
    // Runs for scroll views that are not lists, so "innerSize" is not read on a list view. Without
    // the key the inner container gets the size of the view itself, which common has set by now.
    if (auto *scroll = dynamic_cast<ScrollView *>(w.get()); scroll && !dynamic_cast<ListView *>(w.get())) {
        Size inner = scroll->getContentSize();
        if (!check(json::getPair(v, "innerSize", inner.width, inner.height), where, "innerSize", "[w, h]"))
            return nullptr;
        scroll->setInnerContainerSize(inner);
        // Comes after the inner size is set, because where the top lies depends on the height of
        // the container.
        scroll->jumpToTop();
    }
    return w;
}

// Rules on the root are applied against the size the caller gives (the window by default).
void layoutRoot(Widget &root, Size parent) {
    const LayoutRules &r = root.layoutRules();
    Size size = root.getContentSize();
    // A fraction of the parent replaces the fixed size on that axis only: 0.5 of a parent 1280
    // wide gives 640, and an axis without a rule keeps the size from the file.
    if (r.percentWidth) size.width = parent.width * *r.percentWidth;
    if (r.percentHeight) size.height = parent.height * *r.percentHeight;
    // Two opposite margins win over the fraction because they are applied after it. With a parent
    // 1280 wide, left 20 and right 30, the width is 1230; margins larger than the parent give 0
    // instead of a negative size. One margin alone does not change the size here.
    if (r.left && r.right) size.width = std::max(0.f, parent.width - *r.left - *r.right);
    if (r.top && r.bottom) size.height = std::max(0.f, parent.height - *r.top - *r.bottom);
    Vec2 pos = root.getPosition();
    if (r.percentX) pos.x = parent.width * *r.percentX;
    if (r.percentY) pos.y = parent.height * *r.percentY;
    root.setPosition(pos);
    // The qualified call bypasses the virtual overrides, so a size that comes from the rules is
    // not recorded as one set from outside, as ImageView's override would do.
    root.Node::setContentSize(size);
    // Runs last so that the children are laid out against the size just given to the root.
    root.doLayout();
}

} // namespace

// Parses, builds and lays out a layout held in memory. Text that is not JSON, a root that is not
// an object and a bad node each log an error with the file name and return null; fileName need not
// exist on disk.
NodePtr LayoutReader::createNodeFromText(const std::string &text, const std::string &fileName,
                                         std::optional<Size> parentSize) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        log(LogLevel::Error, "layout %s: not JSON: %s (at byte %zu)", fileName.c_str(),
            rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return nullptr;
    }
    if (!doc.IsObject()) {
        log(LogLevel::Error, "layout %s: the file is not a JSON object", fileName.c_str());
        return nullptr;
    }
    Builder b;
    b.file = fileName;
    // The top file goes on the chain as well, so a file that includes itself directly is refused
    // at the first attempt. This works only if fileName is spelled the way the "file" keys spell
    // it.
    b.including.push_back(fileName);
    std::shared_ptr<Widget> root = b.build(doc, 0, "");
    if (!root) {
        log(LogLevel::Error, "layout %s: %s", fileName.c_str(), b.error.c_str());
        return nullptr;
    }
    // The Director is asked only when the caller gives no size, so passing one lets a layout be
    // sized without consulting the window.
    layoutRoot(*root, parentSize ? *parentSize : Director::getInstance()->getVisibleSize());
    return root;
}

NodePtr LayoutReader::createNode(const std::string &file, std::optional<Size> parentSize) {
    // Checked separately so that a missing file gets its own message and is not reported as text
    // that fails to parse.
    if (!Files::exists(file)) {
        log(LogLevel::Error, "layout %s: file not found", file.c_str());
        return nullptr;
    }
    return createNodeFromText(Files::readText(file), file, parentSize);
}

// Returns null when parse yields no data and logs nothing itself; the file name is handed to
// parse.
std::shared_ptr<ActionTimeline> LayoutReader::createTimelineFromText(const std::string &text,
                                                                     const std::string &fileName) {
    std::optional<TimelineData> data = TimelineData::parse(text, fileName);
    if (!data) return nullptr;
    // The parsed data is moved into the timeline, so "data" must not be used after this line.
    return ActionTimeline::create(std::move(*data));
}

std::shared_ptr<ActionTimeline> LayoutReader::createTimeline(const std::string &file) {
    if (!Files::exists(file)) {
        log(LogLevel::Error, "timeline %s: file not found", file.c_str());
        return nullptr;
    }
    return createTimelineFromText(Files::readText(file), file);
}

// Replaces the translator for the whole process. Layouts built later use it, while widgets that
// already exist keep their strings until they are built or set again. An empty function turns
// translation off, because shown tests for it before calling.
void LayoutReader::setTextTranslator(std::function<std::string(const std::string &)> translator) {
    std::lock_guard<std::mutex> guard(translatorMutex);
    textTranslator = std::move(translator);
}

} // namespace platform::ui
