#include "record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvr {
namespace {

const char* kLine = "0\tN\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t\r\n";

std::vector<ModelRecord> ReadAll(const std::string& text, ModelRecordReader::Result* last = nullptr) {
    ModelRecordReader reader(text);
    std::vector<ModelRecord> records;
    ModelRecordReader::Result result;
    while ((result = reader.Next()) == ModelRecordReader::Result::Record) records.push_back(reader.Values());
    if (last) *last = result;
    return records;
}

TEST(RecordReader, ReadsALineAsKvrWritesIt) {
    auto records = ReadAll(std::string(kLine) + "7\tY\tN\tBF\t0\t12.5\t2500\t2\t2\t0\t30\t25\t40\t0\t0\t30\t25\t0\t80\t\r\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].RECID, 0);
    EXPECT_EQ(records[0].MET, 'N');
    EXPECT_EQ(records[0].Species(), "WS");
    EXPECT_EQ(records[0].LC, 5);
    EXPECT_EQ(records[0].RAGE, 60.0f);
    EXPECT_EQ(records[0].STK, 100.0f);
    EXPECT_EQ(records[1].RECID, 7);
    EXPECT_EQ(records[1].MET, 'Y');
    EXPECT_EQ(records[1].SIB, 12.5f);
    EXPECT_EQ(records[1].FREQ, 2500.0f);
    EXPECT_EQ(records[1].RDBH, 30.0f);
    EXPECT_EQ(records[1].T1Age, 25.0f);
    EXPECT_EQ(records[1].T2Age, 40.0f);
    EXPECT_EQ(records[1].T2IBA, 25.0f);
    EXPECT_EQ(records[1].STK, 80.0f);
}

TEST(RecordReader, SeparatorsNullsSlashAndRepeatCounts) {
    // Blanks, commas and line ends separate; a record may run over lines.
    auto records = ReadAll("1 , N,Y WS\n 5 , 0 1 0 0\r\n60 0 0 0 0 0 0 0 0 100\r\n"
                           // null values keep the previous record's values; a comma after
                           // blanks belongs to the separator
                           "2,,, 'BF' , ,14.5,2*,0.0 3*7 , /\r\n"
                           // a repeat count with a value; a count alone is that many nulls
                           "3 'y' \"n\" RP 2*0 12*1.5E1 50\r\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Species(), "WS");
    EXPECT_EQ(records[0].RAGE, 60.0f);
    EXPECT_EQ(records[1].RECID, 2);
    EXPECT_EQ(records[1].MET, 'N');
    EXPECT_EQ(records[1].NAT, 'Y');
    EXPECT_EQ(records[1].Species(), "BF");
    EXPECT_EQ(records[1].LC, 5);
    EXPECT_EQ(records[1].SIB, 14.5f);
    EXPECT_EQ(records[1].FREQ, 1.0f);
    EXPECT_EQ(records[1].SPX, 0.0f);
    EXPECT_EQ(records[1].SPY, 0.0f);      // "0.0"
    EXPECT_EQ(records[1].RAGE, 7.0f);     // 3*7
    EXPECT_EQ(records[1].T1Age, 7.0f);
    EXPECT_EQ(records[1].T2Age, 0.0f);    // after the slash: as before
    EXPECT_EQ(records[1].STK, 100.0f);
    EXPECT_EQ(records[2].MET, 'y');
    EXPECT_EQ(records[2].NAT, 'n');
    EXPECT_EQ(records[2].LC, 0);
    EXPECT_EQ(records[2].SIB, 0.0f);
    EXPECT_EQ(records[2].FREQ, 15.0f);
    EXPECT_EQ(records[2].ISD, 15.0f);
    EXPECT_EQ(records[2].STK, 50.0f);
}

TEST(RecordReader, TextIsCutOrPaddedToItsField) {
    auto records = ReadAll("1 Yes Nope W 5 0 1 0 0 60 0 0 0 0 0 0 0 0 100\n"
                           "2 'a''b' N 'It''s' 5 0 1 0 0 60 0 0 0 0 0 0 0 0 100\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].MET, 'Y');
    EXPECT_EQ(records[0].NAT, 'N');
    EXPECT_EQ(records[0].Species(), "W ");
    EXPECT_EQ(records[1].MET, 'a');
    EXPECT_EQ(records[1].Species(), "It");
}

TEST(RecordReader, UnreadableValuesAreFatalAndNameTheRecordAndField) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 N Y WS 5.0 0 1 0 0 60 0 0 0 0 0 0 0 0 100\n", "record 1, field LC: \"5.0\" is not an integer"},
        {"1e2 N Y WS 5 0 1 0 0 60 0 0 0 0 0 0 0 0 100\n", "record 1, field RECID: \"1e2\" is not an integer"},
        {"1 N Y WS 5 abc 1 0 0 60 0 0 0 0 0 0 0 0 100\n", "record 1, field SIB: \"abc\" is not a number"},
        {"1 N Y WS 5 0 1 0 0 60 0 0 0 0 0 0 0 0 1e99\n", "record 1, field STK%: \"1e99\" is not a number"},
        {"1 N Y WS 5 0 1 0 0 'x' 0 0 0 0 0 0 0 0 1\n", "record 1, field RAGE: \"x\" is not a number"},
        {"99999999999 N Y WS 5 0 1 0 0 60 0 0 0 0 0 0 0 0 100\n", "record 1, field RECID: \"99999999999\" is not an integer"},
        // an empty species code shifts the fields: the site index becomes the class
        {"1 N Y 5 12.5 1 0 0 60 0 0 0 0 0 0 0 0 100\n", "record 1, field LC: \"12.5\" is not an integer"},
        // a decimal comma splits a number: "12,5" are two values
        {"1 N Y WS 0 12,5 1 0 0 60 0 0 0 0 0 0 0 0 100\n2 N\n", "record 2, field MET: ..."},
    };
    for (const Case& c : cases) {
        ModelRecordReader reader(c.text);
        ModelRecordReader::Result result;
        while ((result = reader.Next()) == ModelRecordReader::Result::Record) {}
        if (std::string(c.error).ends_with("...")) {
            EXPECT_EQ(result, ModelRecordReader::Result::EndOfInput) << c.text;
            continue;
        }
        EXPECT_EQ(result, ModelRecordReader::Result::BadValue) << c.text;
        EXPECT_EQ(reader.Error(), c.error);
    }
}

TEST(RecordReader, NumberForms) {
    auto records = ReadAll("-3 N Y WS +5 1.5D1 .5 5. -2e-1 1e-60 0 0 0 0 0 0 0 0 100\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].RECID, -3);
    EXPECT_EQ(records[0].LC, 5);
    EXPECT_EQ(records[0].SIB, 15.0f);
    EXPECT_EQ(records[0].FREQ, 0.5f);
    EXPECT_EQ(records[0].SPX, 5.0f);
    EXPECT_EQ(records[0].SPY, -0.2f);
    EXPECT_EQ(records[0].RAGE, 0.0f);
}

TEST(RecordReader, TheEndOfTheFileDecidesWhetherTheLastRecordCounts) {
    const std::string full = kLine;
    const std::string noLineEnd = full.substr(0, full.size() - 2);           // ends "100\t"
    const std::string endsOnValue = full.substr(0, full.size() - 3);         // ends "100"
    const std::string cutShort = full.substr(0, full.size() - 10);           // 18 values
    ModelRecordReader::Result last;
    EXPECT_EQ(ReadAll(full + noLineEnd, &last).size(), 1u);
    EXPECT_EQ(last, ModelRecordReader::Result::EndOfInput);
    EXPECT_EQ(ReadAll(full + endsOnValue).size(), 2u);
    EXPECT_EQ(ReadAll(full + cutShort).size(), 1u);
    EXPECT_EQ(ReadAll(full + "\r\n\r\n  \t").size(), 1u);
    EXPECT_EQ(ReadAll("").size(), 0u);
    EXPECT_EQ(ReadAll("1 N Y 'W").size(), 0u);
    // A slash ends the record, and its line still needs its line end, as after a 19th value
    // followed by a TAB.
    EXPECT_EQ(ReadAll(full + "2 N Y WS 6 /").size(), 1u);
    EXPECT_EQ(ReadAll(full + "2 N Y WS 6 / ").size(), 1u);
    auto slashed = ReadAll(full + "2 N Y WS 6 /\r\n");
    ASSERT_EQ(slashed.size(), 2u);
    EXPECT_EQ(slashed[1].LC, 6);
    EXPECT_EQ(slashed[1].RAGE, 60.0f);
    // Values after the 19th are skipped with the rest of the line.
    auto records = ReadAll("1 N Y WS 5 0 1 0 0 60 0 0 0 0 0 0 0 0 100 extra 7 8\n2 N Y WS 6 0 1 0 0 60 0 0 0 0 0 0 0 0 100\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].LC, 6);
}

}  // namespace
}  // namespace kvr
