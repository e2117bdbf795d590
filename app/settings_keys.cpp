/*
 * Builds, at compile time, one table of settings keys, each with its section, type, value and the
 * window target or control it belongs to. Small builder functions make the single entries, the two
 * postures share one builder for their nine keys, and the groups are then joined into a flat
 * array. Callers can view that array in table order, or ask for pointers into it in load order,
 * where the torsion law keys of a section come before its other keys. Both rest on the same
 * constant array, so the pointers stay valid for the whole run.
 */
#include "app/settings_keys.h"

#include "chain/posture_controls.h"

#include <algorithm>
#include <array>

namespace {

// Entries name their section through these constants, so that neighbours of one section compare
// equal when settingsLoadOrder groups them.
constexpr const char *layout = "screen layout";
constexpr const char *eyes = "eye_position";
constexpr const char *reference = "CSeye_position";
constexpr const char *plane = "target_plane";
constexpr const char *options = "options";

constexpr SettingKey window(const char *key, SettingTarget target, int value)
{
    // The target alone says what a window key sets, so Ctl::Count merely fills the control's
    // place.
    return {layout, key, SettingType::Integer, target, Ctl::Count, value, nullptr, false};
}
constexpr SettingKey integer(const char *section, const char *key, Ctl control, int value)
{
    return {section, key, SettingType::Integer, SettingTarget::Control, control, value, nullptr, false};
}
constexpr SettingKey boolean(const char *section, const char *key, Ctl control, bool value)
{
    // A tick shares the integer value's place, as 1 or 0.
    return {section, key,  SettingType::Boolean, SettingTarget::Control, control, value ? 1 : 0,
            nullptr, false};
}
constexpr SettingKey text(const char *section, const char *key, Ctl control, const char *value)
{
    return {section, key, SettingType::Text, SettingTarget::Control, control, 0, value, false};
}
// Flags a copy of the key, so it can wrap any builder's result inside a constant expression.
constexpr SettingKey law(SettingKey key)
{
    key.torsionLaw = true;
    return key;
}

// The keys of a posture section, named in the order of the posture's rows.
struct PostureKeyNames {
    // Paired with the rows by index: positions[3], "VG" for the current posture, gets the scroll
    // of rows[3]. Reordering one side alone would silently attach names to the wrong scrolls.
    std::array<const char *, 6> positions;
    const char *useDonders, *pickDonders, *custom;
};

// The six scroll positions, then the torsion law.
constexpr std::array<SettingKey, 9> postureSection(const char *section, const PostureControls &posture,
                                                   const PostureKeyNames &names)
{
    std::array<SettingKey, 9> out{};
    const auto rows = posture.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[i] = integer(section, names.positions[i], rows[i].scroll, 0);
    // These follow the six scrolls in the table, but their flag makes settingsLoadOrder put them
    // ahead.
    out[6] = law(boolean(section, names.useDonders, posture.useDonders, true));
    out[7] = law(integer(section, names.pickDonders, posture.pickDonders, 0));
    out[8] = law(boolean(section, names.custom, posture.custom, false));
    return out;
}

template <std::size_t... N> constexpr auto join(const std::array<SettingKey, N> &...parts)
{
    std::array<SettingKey, (N + ...)> out{};
    // The comma fold runs from left to right and each copy returns the place after its last
    // element, so the parts land end to end in argument order.
    auto next = out.begin();
    ((next = std::copy(parts.begin(), parts.end(), next)), ...);
    return out;
}

constexpr std::array keys = join(
    std::array{
        window("main_top", SettingTarget::MainTop, 100),
        window("main_left", SettingTarget::MainLeft, 200),
        window("display_width", SettingTarget::DisplayWidth, 600),
        window("display_height", SettingTarget::DisplayHeight, 600),
    },
    postureSection(eyes, currentPosture,
                   {{"HV", "HG", "VV", "VG", "TV", "TG"}, "use_donders", "pick_donders", "custom"}),
    postureSection(
        reference, referencePosture,
        {{"CSHV", "CSHG", "CSVV", "CSVG", "CSTV", "CSTG"}, "CSuse_donders", "CSpick_donders", "CScustom"}),
    std::array{
        boolean(reference, "CSUseIt", Ctl::UseCS, false),

        integer(plane, "plane_x", Ctl::PlaneXScroll, 44),
        integer(plane, "plane_y", Ctl::PlaneYScroll, 0),
        integer(plane, "plane_z", Ctl::PlaneZScroll, 0),
        integer(plane, "plane_ah", Ctl::PlaneAHScroll, 0),
        integer(plane, "plane_av", Ctl::PlaneAVScroll, 0),
        integer(plane, "plane_at", Ctl::PlaneATScroll, 0),
        text(plane, "plane_width", Ctl::targetPlaneWidth, "5"),
        text(plane, "plane_height", Ctl::targetPlaneHeight, "5"),
        text(plane, "plane_num_x", Ctl::targetPlaneNumX, "11"),
        text(plane, "plane_num_y", Ctl::targetPlaneNumY, "11"),
        boolean(plane, "fixtion_lock", Ctl::FixationLock, false),
        boolean(plane, "slant_adjust", Ctl::SlantAdjust, false),
        boolean(plane, "width_adjust", Ctl::WidthAdjust, false),
        text(plane, "dFactor", Ctl::dFactor, "1"),
        text(plane, "cycl_slant_h", Ctl::CyclSlantH, "0"),
        text(plane, "cycl_slant_v", Ctl::CyclSlantV, "0"),
        text(plane, "plane_dh", Ctl::PlaneDH, "25"),
        text(plane, "plane_dv", Ctl::PlaneDV, "25"),

        boolean(options, "dr_epi_lin", Ctl::DrEpiLin, true),
        boolean(options, "dr_epi_disp", Ctl::DrDisp, true),
        boolean(options, "dr_epi_dots", Ctl::DrDots, true),
        boolean(options, "show_plane", Ctl::ShowPlane, true),
        boolean(options, "show_plane_disp", Ctl::ShowPlaneDisp, false),
        boolean(options, "dr_align_x", Ctl::DrAlignX, true),
        boolean(options, "dr_align_y", Ctl::DrAlignY, true),
        boolean(options, "use_fick", Ctl::UseFick, false),
        boolean(options, "use_hh", Ctl::UseHH, true),
        text(options, "d_epipolar", Ctl::dEpipolar, "5"),
        integer(options, "setscale", Ctl::SetScale, 300),
        boolean(options, "dr_squares", Ctl::DrSquares, false),
        text(options, "d_square_dist", Ctl::SquareDist, "18"),
    });
// 4 window keys, 9 for each posture and 32 others; adding or removing a key means changing this
// number.
static_assert(keys.size() == 54);

} // namespace

std::span<const SettingKey> settingKeys()
{
    return keys;
}

// Takes each run of neighbouring keys with an equal section and passes over it twice, flagged keys
// first, keeping table order within each pass. For the reference section this gives CSuse_donders,
// CSpick_donders, CScustom, then CSHV to CSTG and CSUseIt. A section's keys must stand together in
// the table: a split section would be ordered as two separate runs.
std::vector<const SettingKey *> settingsLoadOrder()
{
    std::vector<const SettingKey *> order;
    for (auto first = keys.begin(); first != keys.end();) {
        auto last = first;
        while (last != keys.end() && last->section == first->section) ++last;
        for (auto k = first; k != last; ++k)
            if (k->torsionLaw) order.push_back(&*k);
        for (auto k = first; k != last; ++k)
            if (!k->torsionLaw) order.push_back(&*k);
        // The inner loop has moved last at least one key on, so the outer loop ends.
        first = last;
    }
    return order;
}
