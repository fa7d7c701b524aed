// Track file names, the record layout, the open procedures, the record
// transfer through the boxes and StoreItemTimes.
#include "core/piece_paths.h"
#include "core/track_files.h"
#include "piece_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include <filesystem>

namespace tnq::test {
namespace {

namespace fs = std::filesystem;

// The title is cut to its first six characters and the track is always two digits: "NOCTURNE" with
// track 12 gives "NOCTUR12", and "AB" with track 7 gives "AB07" without padding the title.
TEST(TrackFileName, TitleCutToSixAndTwoDigitTrack) {
    struct Case {
        const char* title;
        int track;
        const char* name;
    } cases[] = {{"SONATA", 3, "SONATA03"},
                 {"NOCTURNE", 12, "NOCTUR12"},
                 {"AB", 7, "AB07"},
                 {"ABCDEFG", 40, "ABCDEF40"},
                 {"ABCDEF", 96, "ABCDEF96"}};
    for (const auto& k : cases) EXPECT_EQ(TrackFileName(k.title, k.track), k.name) << k.title;
}

// A record is 34 bytes in eight fields of widths 5, 1, 10, 4, 3, 4, 2 and 5. Each field is padded
// with blanks on the right, or cut on the right when too long.
TEST(TrackItemRecord, ByteExactLayout) {
    EXPECT_EQ(EncodeRecord({"Gb", "4", "q.", "-5", "64", "12", "3", "-100"}),
              "Gb   4q.        -5  64 12  3 -100 ");
    // Cut on the right; bytes of the code page kept as they are.
    EXPECT_EQ(
        EncodeRecord({"CNTRLX", "45", "hqhqhqhqhqh", "12345", "1000", "99999", "123", "\xE9\xE8"}),
        "CNTRL4hqhqhqhqhq1234100999912\xE9\xE8   ");
    EXPECT_EQ(EncodeRecord(kEndRecord), "END" + std::string(31, ' '));
    // The blank item still carries "0" in the fourth field, "64" in the fifth and "0" in the pitch
    // bend. Only note, octave, duration, bar and channel are blank.
    EXPECT_EQ(EncodeRecord(kBlankItem),
              std::string(16, ' ') + "0   64 " + std::string(6, ' ') + "0    ");
    for (const auto& r : {kBlankItem, kEndRecord}) EXPECT_EQ(EncodeRecord(r).size(), 34u);

    // Decoding keeps each field's padding, so Note is "Gb   " with its blanks. Trimmed strips them
    // afterwards.
    const TrackItemRecord raw = DecodeRecord("Gb   4q.        -5  64 12  3 -100 ");
    EXPECT_EQ(raw.Note, "Gb   ");
    EXPECT_EQ(raw.PitchBend, "-100 ");
    EXPECT_EQ(Trimmed(raw), (TrackItemRecord{"Gb", "4", "q.", "-5", "64", "12", "3", "-100"}));
    EXPECT_TRUE(IsEndRecord(EncodeRecord(kEndRecord)));
    // Only the first three bytes are tested: anything after "END" is allowed, but leading blanks
    // or a shorter text are not.
    EXPECT_TRUE(IsEndRecord("ENDXY"));
    EXPECT_FALSE(IsEndRecord("  END"));
    EXPECT_FALSE(IsEndRecord("EN"));

    // Items of a file: whole records up to END, or to the end of the file.
    const std::string item = EncodeRecord(kBlankItem), end = EncodeRecord(kEndRecord);
    EXPECT_EQ(ItemsBeforeEnd(""), 0);
    EXPECT_EQ(ItemsBeforeEnd(end + item), 0);
    EXPECT_EQ(ItemsBeforeEnd(item + item + end + item), 2);
    // A trailing "END" shorter than a record still stops the count. Empty input or an END first
    // gives zero.
    EXPECT_EQ(ItemsBeforeEnd(item + item + "END"), 2);
}

// Adds nothing to PieceTest; the tests below use its s, c and p.
class TrackFilesTest : public PieceTest {};

// Missing bytes read as blanks, so every field keeps its full width.
TEST(TrackItemRecord, AShortTextDecodesAsIfPaddedWithBlanks) {
    EXPECT_EQ(DecodeRecord("Gb   4q"),
              (TrackItemRecord{"Gb   ", "4", "q         ", "    ", "   ", "    ", "  ", "     "}));
}

TEST_F(TrackFilesTest, FirstItemThenEndRecordByFullPath) {
    s.CurrentTrack = 2;
    TrackFileOpen(c);
    EXPECT_EQ(s.File2Open, 1);
    // With track 2 current, the open names file 2 after the title and track ("SONATA" and 2 give
    // "SONATA02").
    EXPECT_EQ(s.File2.Path(), (PieceDir() / "SONATA02").string());
    EXPECT_EQ(s.File2.Length(), 0);
    // Opening and reading a track creates no file: it reads as empty.
    EXPECT_TRUE(AtTrackEnd(c, 2));
    EXPECT_FALSE(fs::exists(TrackPath(2)));

    ShowRecord(p.screen, {"Gb", "4", "hqhqhqhqhqh", "0", "64", "1", "2", "0"});
    // Set to -1 so the check below proves WriteItem reset it to 0.
    s.RecalcDone = -1;
    WriteItem(c);
    EXPECT_EQ(s.PieceChanged, 1);
    EXPECT_EQ(s.RecalcDone, 0);
    // One item is counted, so the END record follows that item, as the file bytes below show.
    s.ItemCount(2) = 1;
    s.RecalcDone = -1;
    s.PieceChanged = 0;
    WriteEndRecord(c);
    EXPECT_EQ(s.PieceChanged, 1);
    EXPECT_EQ(s.RecalcDone, 0);
    // The 11-character duration is stored cut to its 10-byte field.
    EXPECT_EQ(ReadFile(TrackPath(2)),
              "Gb   4hqhqhqhqhq0   64 1   2 0    END" + std::string(31, ' '));

    p.screen.boxes.clear();
    // The boxes are emptied first, so the texts seen afterwards come from the read. The first item
    // shown is the one just written, and the duration box shows the cut text.
    EXPECT_TRUE(ReadItem(c, 2));
    EXPECT_EQ(p.screen.Text(Box::Note), "Gb");
    EXPECT_EQ(p.screen.Text(Box::Dur), "hqhqhqhqhq");
    EXPECT_EQ(p.screen.Text(Box::Channel), "2");
    EXPECT_FALSE(AtTrackEnd(c, 2));
    // Item 2 is the END record and item 3 lies past it, so both count as the end of the track.
    s.CurrentItem(2) = 2;
    EXPECT_TRUE(AtTrackEnd(c, 2));
    s.CurrentItem(2) = 3;
    EXPECT_TRUE(AtTrackEnd(c, 2));
}

// Each case must fail with one OKOnly message without a title, and leave the boxes as ShowRecord
// set them.
TEST_F(TrackFilesTest, ReadItemFailuresKeepTheBoxesAndReportFalse) {
    WriteTrack(1, {Item("C", "4", "q")}, /*withEnd=*/false);
    ShowRecord(p.screen, {"D", "5", "h", "0", "70", "3", "1", "0"});
    const TrackItemRecord before = BoxesRecord(p.screen);
    s.CurrentTrack = 1;

    struct Case {
        int file, item;
        bool open;
        const char* text;
    } cases[] = {
        {2, 2, true, "ReadDisk-Error 62 Input past end of file"}, // no END record
        {2, 1, false, "ReadDisk-Error 52 Bad file name or number"},
        {4, 1, true, "ReadDisk-Error 52 Bad file name or number"},
        {3, 1, true, "ReadDisk-Error 52 Bad file name or number"}, // file 3 not open
    };
    for (const auto& k : cases) {
        if (k.open)
            TrackFileOpen(c);
        else
            s.File2.Close();
        // Track 1 is current, so the read position comes from track 1's item index.
        s.CurrentItem(1) = static_cast<Integer>(k.item);
        p.msg.AnswerOk();
        EXPECT_FALSE(ReadItem(c, k.file)) << k.text;
        EXPECT_EQ(p.msg.Last().Text, k.text);
        EXPECT_EQ(p.msg.Last().Code, mb::OKOnly);
        EXPECT_FALSE(p.msg.Last().Title.has_value());
        EXPECT_EQ(BoxesRecord(p.screen), before);
    }
}

// Track 1 is opened first. The second open, under a title whose directory does not exist, must
// fail without leaving track 1's file open for writing.
TEST_F(TrackFilesTest, FailedOpenLeavesNoTrackFileForTheNextWrite) {
    s.CurrentTrack = 1;
    TrackFileOpen(c);
    s.PieceTitle = "MISSING";
    s.CurrentTrack = 2;
    try {
        TrackFileOpen(c);
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), err::PathNotFound);
    }
    EXPECT_EQ(s.File2Open, 0);
    ShowRecord(p.screen, kBlankItem);
    EXPECT_THROW(WriteItem(c), VbError);
    s.PieceTitle = "SONATA";
    // The title is restored only to find track 1's path again. That file must hold nothing, since
    // the failed write did not reach it.
    EXPECT_EQ(ReadFile(TrackPath(1)), "");
}

// File 2 stays open on track 1 while track 2 is current. Writes must throw without marking the
// piece changed, and the read must report error 52.
TEST_F(TrackFilesTest, AFileOfAnotherTrackIsNeitherReadNorWritten) {
    WriteTrack(1, {Item("C", "4", "q")});
    s.CurrentTrack = 1;
    TrackFileOpen(c);
    s.CurrentTrack = 2;
    s.CurrentItem(2) = 1;
    s.ItemCount(2) = 0;
    s.PieceChanged = 0;
    ShowRecord(p.screen, kBlankItem);
    EXPECT_THROW(WriteItem(c), VbError);
    EXPECT_THROW(WriteEndRecord(c), VbError);
    EXPECT_EQ(s.PieceChanged, 0);
    p.msg.AnswerOk();
    EXPECT_FALSE(ReadItem(c, 2));
    EXPECT_EQ(p.msg.Last().Text.rfind("ReadDisk-Error 52 ", 0), 0u) << p.msg.Last().Text;
    EXPECT_EQ(Trimmed(DecodeRecord(ReadFile(TrackPath(1)))).Note, "C");
    EXPECT_FALSE(std::filesystem::exists(TrackPath(2)));
}

TEST_F(TrackFilesTest, PiecesCopiedFromElsewhereAreFoundWhateverTheCase) {
    const fs::path dir = fs::path(s.FilePath) / "minuet.tnq";
    WriteFile(dir / "Minuet05", EncodeRecord(Item("A", "3", "e")));
    s.SourceTitle = "MINUET";
    s.SourceTrack = 5;
    TrackFileOpen2(c);
    EXPECT_EQ(s.File3Open, 1);
    EXPECT_EQ(s.File3.Path(), (dir / "Minuet05").string());
    // 34 bytes: exactly the one record written under the mixed-case name.
    EXPECT_EQ(s.File3.Length(), 34);
    // A track not yet written is named as the program spells it, and not
    // created by reading it.
    s.SourceTrack = 6;
    TrackFileOpen2(c);
    EXPECT_EQ(s.File3.Path(), (dir / "MINUET06").string());
    EXPECT_EQ(s.File3.Length(), 0);
    EXPECT_FALSE(fs::exists(dir / "MINUET06"));
    // Neither the upper-case track file nor an upper-case directory beside the lower-case one is
    // created.
    EXPECT_FALSE(fs::exists(fs::path(s.FilePath) / "MINUET.TNQ"));
    EXPECT_EQ(PieceFilePath(s, "SONATA.DAT"), (PieceDir() / "SONATA.DAT").string());
    // A title that climbs out of the base directory, an empty title and an empty base path are all
    // refused.
    EXPECT_THROW(PieceDirectoryOf(s.FilePath, "../X"), VbError);
    EXPECT_THROW(PieceDirectoryOf(s.FilePath, ""), VbError);
    EXPECT_THROW(PieceDirectoryOf("", "SONATA"), VbError);
}

TEST_F(TrackFilesTest, ATrackFileRenamedBetweenTwoChangesIsFoundByItsNewName) {
    const fs::path dir = fs::path(s.FilePath) / "minuet.tnq";
    WriteFile(dir / "Minuet05", "");
    for (const char* name : {"Minuet05", "MINUET05", "minuet05"}) {
        SCOPED_TRACE(name);
        // On the first pass the file already has this spelling. Later passes rename whatever
        // spelling TrackFilePath found to the next one.
        if (!fs::exists(dir / name)) fs::rename(TrackFilePath(s, "MINUET", 5), dir / name);
        s.TrackImages.Begin();
        EXPECT_EQ(TrackFilePath(s, "MINUET", 5), (dir / name).string());
        s.TrackImages.Undo();
    }
}

// Halves round towards plus infinity: 159.5 gives 160, -0.5 gives 0 and -159.5 gives -159.
// 2147483520 is the largest float below 2^31, and -2147483648 is -2^31 exactly.
TEST_F(TrackFilesTest, StoreItemTimesRoundsHalvesUp) {
    SetUpPiece(4, 20);
    s.CurrentTrack = 1;
    const struct {
        float ticks;
        long stored;
    } cases[] = {{159.5f, 160},   {159.49f, 159},  {0.5f, 1},       {0.49f, 0},
                 {480.0f, 480},   {0.0f, 0},       {-0.0f, 0},      {-0.5f, 0},
                 {-159.5f, -159}, {-160.0f, -160}, {1e9f, 1000000000},
                 {2147483520.0f, 2147483520},      {-2147483648.0f, -2147483648L}};
    for (const auto& k : cases) {
        s.ItemTicks = k.ticks;
        const int n = s.CurrentItem(1);
        EXPECT_TRUE(StoreItemTimes(c));
        EXPECT_EQ(s.ItemTime(1, n), k.stored) << k.ticks;
        // The stored integer is written back into ItemTicks as a float.
        EXPECT_EQ(s.ItemTicks, float(k.stored));
        // Bit for bit what floor(ticks + 0.5) gives (-0 becomes 0).
        const float want = static_cast<float>(std::floor(double(k.ticks) + 0.5));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.ItemTicks), std::bit_cast<std::uint32_t>(want))
            << k.ticks;
        EXPECT_EQ(s.CurrentItem(1), n + 1);
    }
}

// The current item is 5, which this test treats as the last slot of track 3.
TEST_F(TrackFilesTest, StoreItemTimesInTheLastSlotThenBeyond) {
    SetUpPiece(4, 5);
    s.CurrentTrack = 3;
    s.CurrentItem(3) = 5;
    s.ItemCode = 60;
    s.ItemTicks = 480;
    s.ItemDynamics = 64;
    s.ItemBar = 2;
    s.ItemChannel = 3;
    s.ItemPitchBend = -7;
    p.msg.AnswerOk();
    // The item is still stored in slot 5 and the index moves to 6. The false return only brings
    // the capacity warning.
    EXPECT_FALSE(StoreItemTimes(c));
    EXPECT_EQ(p.msg.Last().Text, "MAXIMUM CAPACITY FOR TRACK 3 HAS BEEN REACHED. Use "
                                 "Miscellaneous,Set Parameters to try to increase capacity.");
    EXPECT_EQ(p.msg.Last().Code, mb::Critical);
    EXPECT_EQ(p.msg.Last().Title, "Space Limitation");
    EXPECT_EQ(s.CapacityReached, -1);
    EXPECT_EQ(s.CurrentItem(3), 6);
    EXPECT_EQ(s.NoteCode(3, 5), 60);
    EXPECT_EQ(s.ItemTime(3, 5), 480);
    EXPECT_EQ(s.ItemBend(3, 5), -7);

    // Cleared so the -1 checked below must come from the second call.
    s.CapacityReached = 0;
    s.ItemCode = 62;
    p.msg.AnswerOk();
    EXPECT_FALSE(StoreItemTimes(c));
    // Slot 6 is beyond the track, so nothing is stored: slot 5 keeps code 60 and the index stays
    // at 6.
    EXPECT_EQ(p.msg.Last().Text, "Error  9 Subscript out of range has occured");
    EXPECT_EQ(p.msg.Last().Code, mb::Critical);
    EXPECT_EQ(p.msg.Last().Title, "Error");
    EXPECT_EQ(s.CapacityReached, -1);
    EXPECT_EQ(s.CurrentItem(3), 6);
    EXPECT_EQ(s.NoteCode(3, 5), 60);
}

// 3e9 lies above the largest case that stores, so the overflow is reported before anything is
// stored. The note code stays 0 and the index does not move.
TEST_F(TrackFilesTest, StoreItemTimesStoresNothingWhenTheLengthOverflows) {
    s.CurrentTrack = 1;
    s.ItemCode = 60;
    s.ItemTicks = 3e9f;
    p.msg.AnswerOk();
    EXPECT_FALSE(StoreItemTimes(c));
    EXPECT_EQ(p.msg.Last().Text, "Error  6 Overflow has occured");
    EXPECT_EQ(s.NoteCode(1, 1), 0);
    EXPECT_EQ(s.CurrentItem(1), 1);
}

} // namespace
} // namespace tnq::test
