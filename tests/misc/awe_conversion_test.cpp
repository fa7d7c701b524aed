// Conversion of .AWE pieces, on old pieces written here from the format's
// description: a directory NAME.AWE with the header file NAME.AWE and the
// track files NAME6 + two-digit track number.
#include "misc_fixture.h"
#include "support/odd_files.h"

#include "misc/awe_conversion.h"

namespace tnq {
namespace {

namespace fs = std::filesystem;

// Builds one track item from a note, an adjustment and an octave; the remaining fields are fixed,
// with "q" in the third field and channel "2" in the seventh. TEMPO and CNTRL items in these tests
// pass octave "0".
TrackItemRecord Rec(std::string note, std::string adj, std::string octave = "4") {
    return {note, octave, "q", adj, "64", "1", "2", "0"};
}

// Builds old pieces on disk below the test directory and runs the conversion through the fakes:
// p.files hands over the chosen path and p.msg gives the queued answers to the message boxes, in
// order.
class AweTest : public test::NewPieceTest {
protected:
    // An old piece name with the header middle values and tracks.
    std::string OldPiece(const std::string& name, const std::string& header,
                         const std::vector<std::vector<TrackItemRecord>>& tracks,
                         bool withEnd = true) {
        // An old piece is a directory NAME.AWE that holds a header file of the same name beside
        // its track files.
        const fs::path dir = p.dir.Path() / "old" / (name + ".AWE");
        // The header is a single line ended by CR LF.
        test::WriteFile(dir / (name + ".AWE"), header + "\r\n");
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            // An empty inner vector writes no track file, so tracks[t] always lands in the file
            // for old track t + 1 and the gaps stay gaps.
            if (tracks[t].empty()) continue;
            std::string bytes;
            for (const auto& r : tracks[t]) bytes += EncodeRecord(r);
            // Unless withEnd is false, each written track file closes with the END record.
            if (withEnd) bytes += EncodeRecord(kEndRecord);
            test::WriteFile(dir / TrackFileName(name, static_cast<int>(t) + 1), bytes);
        }
        // Returns the header file inside the directory, which is the path the file chooser gives
        // the conversion.
        return (dir / (name + ".AWE")).string();
    }
    // Only tempo, number of tracks and items per track vary. The defaults give a line that starts
    // "\"100\",96," and has 20 and 500 as its eighth and ninth fields; the description keeps a
    // comma inside its quotes.
    static std::string Header(const std::string& tracks = "20", const std::string& items = "500",
                              const std::string& tempo = "100") {
        return "\"" + tempo + "\",96,\"C:\\OLD\",\"My song, old\",5,\"3\",\"8\"," + tracks + "," + items +
               ",0,4,1";
    }
    // The conversion ends with the initialization question. The default No declines it, so the
    // tests that use Convert can check that initCalls stays 0.
    void Convert(const std::string& path, int initAnswer = mb::No) {
        p.files.Choose(path);
        p.msg.Answer(initAnswer);
        OpenAWEConversion(c);
    }
};

// Old track 1 holds a TEMPO, a note, a CNTRL and a note, and old track 20 holds one note. After
// the conversion the piece has 20 + 1 = 21 tracks, with each old track one number higher and track
// 1 left empty.
TEST_F(AweTest, EveryOldTrackMovesUpOneAndTheHeaderKeepsItsValues) {
    std::vector<std::vector<TrackItemRecord>> tracks(20);
    tracks[0] = {Rec("TEMPO", "60", "0"),
                 Rec("C", "12"),
                 {"CNTRL", "0", "", "7", "100", "1", "2", "0"},
                 Rec("D", "0")};
    tracks[19] = {Rec("E", "0")};
    const std::string path = OldPiece("SONG", Header(), tracks);
    Convert(path);

    EXPECT_EQ(s.PieceTitle, "SONG");
    EXPECT_EQ(s.NumTracks, 21);
    EXPECT_EQ(s.MaxItems, 500);
    EXPECT_EQ(s.PieceOpen, 1);
    EXPECT_EQ(s.PieceChanged, 1);
    // The new header file NAME.TNQ is written in the new piece directory inside the music
    // directory.
    const std::string data = test::ReadFile(PieceDir() / "SONG.TNQ");
    // Tempo, description and the middle values are kept. The 96 becomes 480, the old path becomes
    // the music directory, 20 tracks become 21, and the 0 field is written as #FALSE#.
    EXPECT_EQ(data, "\"100\",480,\"" + music +
                        "\",\"My song, old\",5,\"3\",\"8\",21,500,#FALSE#,4,1\r\n");
    EXPECT_EQ(s.Tempo, "100");
    EXPECT_EQ(s.PieceDescription, "My song, old");
    EXPECT_EQ(s.TicksPerQuarter, 480);
    EXPECT_EQ(s.Reverb, 4);

    // The TEMPO item is dropped, which leaves three items and the END record in track 2: four
    // records, of which ItemCount counts three. Records returns trimmed fields, hence
    // Trimmed(kEndRecord).
    const std::vector<TrackItemRecord> r = Records(2);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Note, "C");
    // The note's adjustment "12" comes out as "0", while the CNTRL keeps its "7".
    EXPECT_EQ(r[0].Adjustment, "0");
    EXPECT_EQ(r[1].Adjustment, "7");
    EXPECT_EQ(r[2].Note, "D");
    EXPECT_EQ(r[3], Trimmed(kEndRecord));
    EXPECT_EQ(s.ItemCount(2), 3);
    EXPECT_EQ(s.ItemCount(21), 1);
    EXPECT_EQ(s.ItemCount(1), 0);
    EXPECT_TRUE(Records(1).empty());
    // The converted piece heads the recent list. Init stays offered and the track menu stays
    // disabled, because the declined question left the piece uninitialised.
    EXPECT_EQ(p.screen.recent.front(), s.PiecePath);
    EXPECT_TRUE(p.screen.menuEnabled["mnuMiscInit"]);
    EXPECT_FALSE(p.screen.menuEnabled["mnuMiscTrack"]);
    EXPECT_EQ(p.screen.initCalls, 0);
    EXPECT_EQ(p.msg.Last().Title, "New Title");
    // The old piece is untouched.
    EXPECT_EQ(fs::file_size(fs::path(path).parent_path() / "SONG01"), 5u * kRecordLength);
}

// ConvertOldTrack works on the raw bytes of one track file, without any piece. Its fields come
// back padded to the record widths, so the adjustments are compared with their trailing blanks.
TEST_F(AweTest, ConvertOldTrackMendsAdjustmentsDropsTemposAndEnds) {
    std::string bytes;
    // Seven records go in. The TEMPO is removed and, since none of them is an END, one END is
    // appended, so seven records come out.
    for (const auto& r : {Rec("C", "12"), Rec("R", "-"), Rec("R", "--"), Rec("CNTRL", "7", "0"),
                          Rec("D", "0"), Rec("TEMPO", "90", "0"), Rec("E", "x")})
        bytes += EncodeRecord(r);
    const std::vector<TrackItemRecord> r = ConvertOldTrack(bytes);
    ASSERT_EQ(r.size(), 7u);
    // "12" is mended to "0", while "-", "--", "7" and "0" pass unchanged.
    EXPECT_EQ(r[0].Adjustment, "0   ");
    EXPECT_EQ(r[1].Adjustment, "-   ");
    EXPECT_EQ(r[2].Adjustment, "--  ");
    EXPECT_EQ(r[3].Adjustment, "7   ");
    EXPECT_EQ(r[4].Adjustment, "0   ");
    // The E note moves up to index 5 because the TEMPO before it was removed.
    EXPECT_EQ(r[5].Note, "E    ");
    EXPECT_EQ(r[6], kEndRecord) << "a missing END record is appended";
    // Empty input yields no records at all, not a lone END.
    EXPECT_TRUE(ConvertOldTrack("").empty());
    // Only the last path part counts, and its extension is accepted in lower case. "Song.awe"
    // gives "SONG" even below a directory named b.awe, while a .mid file gives "".
    EXPECT_EQ(OldPieceName("/a/b.awe/x/Song.awe"), "SONG");
    EXPECT_EQ(OldPieceName("/a/b/song.mid"), "");
}

TEST_F(AweTest, AnOldPieceNamedOutsideAsciiConvertsIntoTheDirectoryItsTitleNames) {
    // On disk the old piece is "\u00c9TUDE.AWE" in UTF-8; its title is the
    // one Windows-1252 byte 0xC9 and four letters.
    const std::string path = OldPiece("\xC3\x89TUDE", Header(), {{Rec("C", "0")}});
    // The title is held in Windows-1252, while the directory and files of the new piece are named
    // in UTF-8.
    Convert(path);
    EXPECT_EQ(s.PieceTitle, "\xC9TUDE");
    // The new piece directory is TITLE.TNQ and holds the header file of the same name.
    const fs::path dir = fs::path(s.FilePath) / "\xC3\x89TUDE.TNQ";
    EXPECT_TRUE(fs::is_regular_file(dir / "\xC3\x89TUDE.TNQ"));
    // The one old track becomes track 02, holding one note plus END: two records.
    EXPECT_EQ(fs::file_size(dir / "\xC3\x89TUDE02"), 2u * kRecordLength);
    // A name whose characters have no Windows-1252 form yields no title, so the path names no old
    // piece.
    EXPECT_EQ(OldPieceName("/a/\xE6\x97\xA5.awe/\xE6\x97\xA5.awe"), "") << "no Windows-1252 title";
}

// ParseOldHeader returns false and puts the reason into why. The command later shows that reason
// in its refusal.
TEST_F(AweTest, HeadersOutsideTheLimitsAreRefusedBeforeAnythingIsMade) {
    std::string why;
    const struct {
        std::string tracks, items, tempo, why;
    } cases[] = {
        {"96", "500", "100", "its number of tracks (96) is not 1 to 95"},
        {"0", "500", "100", "its number of tracks (0) is not 1 to 95"},
        {"20", "40000", "100", "its items per track (40000) are not 1 to 32766"},
        {"20", "0", "100", "its items per track (0) are not 1 to 32766"},
        {"20", "500", "1e9", "its tempo \"1e9\" is not a number of 1 to 999"},
        {"20", "500", "1000", "its tempo \"1000\" is not a number of 1 to 999"},
        {"20", "500", "0", "its tempo \"0\" is not a number of 1 to 999"},
        {"20", "500", "fast", "its tempo \"fast\" is not a number of 1 to 999"},
    };
    // Each case breaks one limit: 1 to 95 tracks, 1 to 32766 items and a tempo of 1 to 999. "1e9"
    // is refused as not a number of that kind.
    for (const auto& k : cases) {
        EXPECT_FALSE(ParseOldHeader(Header(k.tracks, k.items, k.tempo), s, why));
        EXPECT_EQ(why, k.why);
    }
    // A header with too few fields is refused as well.
    EXPECT_FALSE(ParseOldHeader("\"1\",2,3", s, why));
    // 95 tracks is the top of the range and is accepted.
    ASSERT_TRUE(ParseOldHeader(Header("95"), s, why));

    // Through the command, the refusal comes before any piece directory is made in music, and no
    // piece is opened.
    const std::string path = OldPiece("HUGE", Header("96"), {{Rec("C", "0")}});
    p.files.Choose(path);
    p.msg.AnswerOk();
    OpenAWEConversion(c);
    // The text is "NAME.AWE cannot be converted: " followed by the reason and a full stop.
    EXPECT_EQ(p.msg.Last().Text,
              "HUGE.AWE cannot be converted: its number of tracks (96) is not 1 to 95.");
    EXPECT_FALSE(fs::exists(fs::path(music) / "HUGE.TNQ"));
    EXPECT_EQ(s.PieceOpen, 0);
}

// The header allows 3 items per track, and old track 1 holds three notes plus END. The conversion
// is refused with a message naming the track, and nothing is made.
TEST_F(AweTest, AnOldTrackLongerThanTheCapacityRefusesTheConversion) {
    const std::string path =
        OldPiece("LONG", Header("2", "3"), {{Rec("C", "0"), Rec("D", "0"), Rec("E", "0")}});
    p.files.Choose(path);
    p.msg.AnswerOk();
    OpenAWEConversion(c);
    EXPECT_EQ(p.msg.Last().Text, "LONG.AWE cannot be converted: track 1 holds more items than a "
                                 "track of 3 items per track can take.");
    EXPECT_FALSE(fs::exists(fs::path(music) / "LONG.TNQ"));
}

// Each chosen path fails a different check, with its own text and box title. None of them makes
// anything in music.
TEST_F(AweTest, ChosenPathsThatNameNoOldPieceAreRefused) {
    const std::string path = OldPiece("SONG", Header(), {{Rec("C", "0")}});
    const fs::path dir = fs::path(path).parent_path();
    struct Case {
        std::string chosen, text;
        std::optional<std::string> title;
    };
    // The header file's name differs from its directory, which gives error 76.
    test::WriteFile(p.dir.Path() / "old" / "OLD.AWE" / "NEW.AWE", Header() + "\r\n");
    // Directory and file agree, but the title A=B contains '=', which the title rule refuses.
    test::WriteFile(p.dir.Path() / "old" / "A=B.AWE" / "A=B.AWE", Header() + "\r\n");
    // FIFOs at the header file and at a track file are refused, never waited on.
    const std::string fifoPiece = OldPiece("PIPED", Header(), {});
    // Late reports whether the conversion blocked on opening the FIFO instead of refusing it.
    const test::Fifo fifoHeader(p.dir.Path() / "old" / "FIFO.AWE" / "FIFO.AWE");
    const test::Fifo fifoTrack(fs::path(fifoPiece).parent_path() / "PIPED01");
    // The order is: a track file chosen, a non-.AWE path, a mismatched header name, a FIFO as
    // header, a FIFO as track, then a title the rule refuses. Only the second has no box title.
    const Case cases[] = {
        {(dir / "SONG01").string(), "Only titles with .AWE extension can be selected",
         "Convert a Vexatone file"},
        {(p.dir.Path() / "SONG.MID").string(), "Invalid Directory", std::nullopt},
        {(p.dir.Path() / "old" / "OLD.AWE" / "NEW.AWE").string(),
         "Error 76 Path not found has occured", "Convert KVS file to TNQ"},
        {(p.dir.Path() / "old" / "FIFO.AWE" / "FIFO.AWE").string(),
         "Error 75 Path/File access error (" +
             (p.dir.Path() / "old" / "FIFO.AWE" / "FIFO.AWE").string() + " is a FIFO) has occured",
         "Convert KVS file to TNQ"},
        {fifoPiece,
         "Error 75 Path/File access error (" +
             (fs::path(fifoPiece).parent_path() / "PIPED01").string() + " is a FIFO) has occured",
         "Convert KVS file to TNQ"},
        {(p.dir.Path() / "old" / "A=B.AWE" / "A=B.AWE").string(),
         "A=B cannot be the title of a piece: a title has 1 to 8 characters and cannot contain / "
         "\\ . = [ ] ; or control characters",
         "Convert KVS file to TNQ"},
    };
    // Each case gets one OK for its message box, and the same fixture state carries on to the next
    // case.
    for (const Case& k : cases) {
        p.files.Choose(k.chosen);
        p.msg.AnswerOk();
        OpenAWEConversion(c);
        EXPECT_EQ(p.msg.Last().Text, k.text) << k.chosen;
        EXPECT_EQ(p.msg.Last().Title, k.title);
    }
    // Nothing was made by any of the refusals.
    EXPECT_TRUE(fs::is_empty(music));
    EXPECT_FALSE(fifoHeader.Late() || fifoTrack.Late()) << "the conversion waited on a FIFO";

    // An existing piece of that name: nothing is read or made.
    fs::create_directories(fs::path(music) / "song.tnq");
    // The existing directory is named in lower case yet blocks SONG.TNQ, so the name check ignores
    // case. The refusal comes before anything is read.
    p.files.Choose(path);
    p.msg.AnswerOk();
    OpenAWEConversion(c);
    EXPECT_EQ(p.msg.Last().Text, "File SONG.TNQ already exists");
    // The existing piece directory is left empty, as it was.
    EXPECT_TRUE(fs::is_empty(fs::path(music) / "song.tnq"));
}

// The menu command first shows a warning, code 17. Cancel there stops before the file dialog, so
// no piece opens.
TEST_F(AweTest, TheWarningAndYesToTheInitialization) {
    const std::string path = OldPiece("TUNE", Header("3"), {{Rec("C", "0")}});
    p.msg.Answer(mb::Cancel);
    ConvKVOtoKVS_Click(c);
    EXPECT_EQ(p.msg.Last().Code, 17);
    EXPECT_EQ(p.msg.Last().Title, "Convert KVS files to TNQ");
    EXPECT_EQ(s.PieceOpen, 0);

    // Answers in order: OK to the warning, the chosen path, then Yes to the initialization
    // question, which runs the init command once.
    p.msg.AnswerOk();
    p.files.Choose(path);
    p.msg.Answer(mb::Yes);
    ConvKVOtoKVS_Click(c);
    EXPECT_EQ(p.screen.initCalls, 1);
    // The open dialog offers only the *.AWE filter.
    EXPECT_EQ(p.files.openFilters.back(), "Midi Files (*.AWE)");
}

} // namespace
} // namespace tnq
