/*
 * Finds out whether some key types a Latin z in the keyboard's current XKB group, by scanning the
 * server's key symbol map. typesLatinZ takes its connection from connection(), which tries once
 * and remembers the outcome, then reads state and map anew and searches the group effectiveGroup
 * picks for a key. No value means the server could not be asked; false means the map was read and
 * held no z.
 */
#include "platform/linux/X11KeyboardLayout.h"

// xkb.h names two fields "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace tavrinox {

namespace {

// Keysyms of Latin-1 characters equal their character codes.
constexpr xcb_keysym_t kLatinSmallZ = 0x7a;
constexpr xcb_keysym_t kLatinCapitalZ = 0x5a;

// The group a key uses when the keyboard is in `group`: XKB brings a group the key lacks back
// into its range by the key's own rule (wrap, clamp or redirect).
int effectiveGroup(int group, const xcb_xkb_key_sym_map_t& key)
{
    // The low four bits count the key's groups. Zero must not get here, as the wrap below would
    // divide by it; typesLatinZ skips such keys first.
    const int groups = key.groupInfo & 0x0F;
    if (group < groups) {
        return group;
    }
    // For group 2 on a key with two groups, clamping gives 1 and wrapping gives 0; redirecting
    // with groupInfo 0x92 gives 1.
    switch (key.groupInfo & 0xC0) {
    case 0x40:
        return groups - 1;
    case 0x80: {
        const int target = (key.groupInfo >> 4) & 0x03;
        return target < groups ? target : 0;
    }
    default:
        return group % groups;
    }
}

} // namespace

xcb_connection_t* X11KeyboardLayout::connection() const
{
    if (!tried_) {
        // Set before the attempt, so a failure is remembered and not tried again.
        tried_ = true;
        connection_.reset(xcb_connect(nullptr, nullptr));
        if (!xcb_connection_has_error(connection_.get())) {
            xcb_connection_t* c = connection_.get();
            // The server refuses other XKB requests from a client that has not sent this one.
            const XcbReply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(
                c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
            usable_ = xkb && xkb->supported;
        }
    }
    return usable_ ? connection_.get() : nullptr;
}

std::optional<bool> X11KeyboardLayout::typesLatinZ() const
{
    xcb_connection_t* c = connection();
    if (!c) {
        return std::nullopt;
    }
    const XcbReply<xcb_xkb_get_state_reply_t> state(
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int keys = setup->max_keycode - setup->min_keycode + 1;
    const XcbReply<xcb_xkb_get_map_reply_t> map(xcb_xkb_get_map_reply(
        c,
        xcb_xkb_get_map(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, 0, setup->min_keycode,
                        std::uint8_t(keys), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        nullptr));
    if (!state || !map) {
        return std::nullopt;
    }
    xcb_xkb_get_map_map_t parts{};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(map.get()), map->nTypes, map->nKeySyms, map->nKeyActions,
                               map->totalActions, map->totalKeyBehaviors, map->virtualMods, map->totalKeyExplicit,
                               map->totalModMapKeys, map->totalVModMapKeys, map->present, &parts);
    for (xcb_xkb_key_sym_map_iterator_t it = xcb_xkb_get_map_map_syms_rtrn_iterator(map.get(), &parts); it.rem;
         xcb_xkb_key_sym_map_next(&it)) {
        const xcb_xkb_key_sym_map_t& key = *it.data;
        const int groups = key.groupInfo & 0x0F;
        const int width = key.width;
        // Besides keys without symbols, this drops those whose list is too short for the indexing
        // below.
        if (groups == 0 || width == 0 || xcb_xkb_key_sym_map_syms_length(&key) < groups * width) {
            continue;
        }
        const xcb_keysym_t* syms = xcb_xkb_key_sym_map_syms(&key);
        // Symbols lie group after group: with width 2, group 1 starts at index 2.
        const int first = effectiveGroup(state->group, key) * width;
        for (int level = 0; level < width; ++level) {
            if (syms[first + level] == kLatinSmallZ || syms[first + level] == kLatinCapitalZ) {
                return true;
            }
        }
    }
    return false;
}

} // namespace tavrinox
