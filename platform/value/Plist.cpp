// Property-list reading with pugixml.
#include "platform/value/Plist.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Turns one plist element into a Variant, calling itself for the values inside a dict or array.
// `out` is assigned only once the whole element has converted; a failure leaves it alone, fills
// `error` and ends every enclosing call. The outermost value has depth 0, so depth 256 still
// converts and 257 fails.
bool convert(const pugi::xml_node &node, Variant &out, std::string &error, int depth) {
    if (depth > 256) {
        error = "nested too deeply";
        return false;
    }
    const char *tag = node.name();
    if (std::strcmp(tag, "dict") == 0) {
        VariantMap map;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") != 0) {
                error = std::string("a dict holds <") + child.name() + "> where a <key> belongs";
                return false;
            }
            // An empty <key/> gives the empty string, which is a usable key.
            std::string key = child.text().get();
            // The value is the next element after the key; comments or stray text between the two
            // are stepped over.
            pugi::xml_node value = child.next_sibling();
            while (value && value.type() != pugi::node_element)
                value = value.next_sibling();
            if (!value) {
                error = "key \"" + key + "\" has no value";
                return false;
            }
            Variant v;
            if (!convert(value, v, error, depth + 1)) return false;
            // A key that occurs twice keeps its last value.
            map[key] = std::move(v);
            // Moves the loop on to the value just read, so that its next step lands on the
            // following key and does not take the value for one.
            child = value;
        }
        out = Variant(std::move(map));
    } else if (std::strcmp(tag, "array") == 0) {
        VariantList list;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Variant v;
            if (!convert(child, v, error, depth + 1)) return false;
            list.push_back(std::move(v));
        }
        out = Variant(std::move(list));
    } else if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0 || std::strcmp(tag, "data") == 0) {
        // Dates and data stay as their raw text; nothing is parsed or decoded.
        out = Variant(std::string(node.text().get()));
    } else if (std::strcmp(tag, "integer") == 0) {
        // Text that does not start with a number gives 0 and not an error; "12abc" gives 12.
        out = Variant(static_cast<int>(std::strtoll(node.text().get(), nullptr, 10)));
    } else if (std::strcmp(tag, "real") == 0) {
        out = Variant(std::strtod(node.text().get(), nullptr));
    } else if (std::strcmp(tag, "true") == 0) {
        out = Variant(true);
    } else if (std::strcmp(tag, "false") == 0) {
        out = Variant(false);
    } else {
        error = std::string("unknown element <") + tag + ">";
        return false;
    }
    return true;
}

} // namespace

Variant Plist::parse(const std::string &xml, std::string *error) {
    std::string reason;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    Variant result;
    if (!parsed) {
        reason = std::string("malformed XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
    } else {
        pugi::xml_node root = doc.child("plist");
        pugi::xml_node value;
        if (root) {
            // Only the first element under <plist> counts; later siblings are ignored.
            for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element) {
                    value = child;
                    break;
                }
        }
        if (!root) {
            reason = "no <plist> element";
        } else if (!value) {
            reason = "empty <plist>";
        } else if (!convert(value, result, reason, 0)) {
            // No plist element converts to Null, so an empty Variant from here means failure.
            result = Variant();
        }
    }
    // Written on success too, as an empty string, which clears a reason left from an earlier call.
    if (error) *error = reason;
    return result;
}

} // namespace platform
