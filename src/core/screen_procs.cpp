// ShowTrackCounts, ShowTrackCount, SwitchOffStatus, NoFileOpenMsg, AskTempoChange.
#include "core/screen_procs.h"

#include <string>

namespace tnq {

void ShowTrackCounts(Context& c) {
    State& s = c.s;
    // Figures are zero-based, so track i goes in row i-1; rows above NumTracks are not touched.
    for (int i = 1; i <= s.NumTracks; ++i)
        c.screen.SetTrackFigure(i - 1, std::to_string(s.ItemCount(i)));
}

void ShowTrackCount(Context& c, int t) {
    c.screen.SetTrackFigure(t - 1, std::to_string(c.s.ItemCount(t)));
}

void SwitchOffStatus(Context& c) {
    c.screen.SetStatus1("");
    c.screen.SetStatus2("Select a menu item");
    c.screen.SetHourglass(false);
}

void NoFileOpenMsg(Context& c) {
    c.msg.MsgBox("No file has yet been opened", mb::Exclamation, std::string("   "));
}

bool AskTempoChange(Context& c, const std::string& typed) {
    // The question quotes the piece's current Tempo and the typed text exactly as they stand. Any
    // answer but Yes gives false.
    return c.msg.MsgBox("Are you sure you want to change Tempo from " + c.s.Tempo + " to " +
                            typed + " ?",
                        mb::YesNo | mb::Question, std::string("Tempo Change ?")) == mb::Yes;
}

} // namespace tnq
