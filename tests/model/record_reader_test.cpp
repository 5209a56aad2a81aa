#include "record_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "model_field_reading.h"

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

// ---- KVR's check of a field against what the reader makes of it -------------------------------

// A field's value as read, comparable across records.
std::string ValueOf(const ModelRecord& r, PlotField field) {
    switch (field) {
        case PlotField::MET: return std::string(1, r.MET);
        case PlotField::NAT: return std::string(1, r.NAT);
        case PlotField::SPEC: return std::string(r.Species());
        case PlotField::LC: return std::to_string(r.LC);
        default: break;
    }
    const float reals[] = {r.SIB,   r.FREQ,  r.SPX,   r.SPY,   r.RAGE,  r.RDBH, r.T1Age,
                           r.T2Age, r.T1DBH, r.T2DBH, r.T1IBA, r.T2IBA, r.ISD,  r.STK};
    return std::to_string(reals[static_cast<std::size_t>(field) - 4]);
}

// Whether the reader takes `text`, written as field `field` of a stand's line as KVR writes it,
// as that field's own value: every other field of the stand reads its own value, the field
// does not keep the value of the stand before, and no value spills into another stand. Neither
// the stand before nor this stand's other fields have values that a text of these tests reads
// as.
bool ReadInItsOwnPlace(PlotField field, const std::string& text, std::string* valueRead = nullptr) {
    static const std::array<const char*, kPlotFieldCount> before = {
        "Q", "Q", "QQ", "99", "77.25", "77.25", "77.25", "77.25", "77.25",
        "77.25", "77.25", "77.25", "77.25", "77.25", "77.25", "77.25", "77.25", "77.25"};
    static const std::array<const char*, kPlotFieldCount> own = {
        "Y", "N", "WS", "8", "18.5", "81", "82", "83", "60", "84", "85", "86", "87", "88", "89", "98", "9.5", "89.5"};
    auto line = [&](const char* recid, bool withText) {
        std::string l = std::string(recid) + "\t";
        for (std::size_t i = 0; i < kPlotFieldCount; ++i)
            l += (withText && i == static_cast<std::size_t>(field) ? text : std::string(own[i])) + "\t";
        return l + "\r\n";
    };
    std::string first = "1\t";
    for (const char* value : before) first += std::string(value) + "\t";
    first += "\r\n";

    ModelRecordReader plain(line("2", false));
    if (plain.Next() != ModelRecordReader::Result::Record) return false;
    const ModelRecord expected = plain.Values();

    ModelRecordReader reader(first + line("2", true) + line("3", false));
    if (reader.Next() != ModelRecordReader::Result::Record) return false;
    const ModelRecord previous = reader.Values();
    if (reader.Next() != ModelRecordReader::Result::Record || reader.Values().RECID != 2) return false;
    const ModelRecord read = reader.Values();
    if (valueRead) *valueRead = ValueOf(read, field);
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) {
        const PlotField f = static_cast<PlotField>(i);
        if (f == field ? ValueOf(read, f) == ValueOf(previous, f) : ValueOf(read, f) != ValueOf(expected, f))
            return false;
    }
    // The stand after is untouched.
    return reader.Next() == ModelRecordReader::Result::Record && reader.Values().RECID == 3 &&
           ValueOf(reader.Values(), PlotField::STK) == ValueOf(expected, PlotField::STK);
}

// Whatever KVR's check lets through as one value, the reader takes in its own place; what the
// check refuses for moving fields, ending the record, spilling a quotation or not being a
// number, the reader does misread or stop at. Only a repeat count of 1 and a comma right before
// or after the value, which the reader would survive, are refused beyond that. A number KVR
// takes from a field is the one the reader reads. Random texts of the characters that matter
// to the reader, in every field.
TEST(RecordReader, KvrsCheckOfAFieldAgreesWithTheReader) {
    const std::string alphabet = " ,/*'\"0123456.eEdD+-aY";
    std::mt19937 random(20261215);
    std::vector<std::string> texts = {"0./0", "18 5", "2*18.5", "40 100", ",", "/", "12,5", "'5'", "1*5", "5,"};
    for (int i = 0; i < 4000; ++i) {
        std::string text(1 + random() % 6, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    int lettedThrough = 0, refused = 0;
    for (std::size_t f = 0; f < kPlotFieldCount; ++f) {
        const PlotField field = static_cast<PlotField>(f);
        for (const std::string& text : texts) {
            const FieldReading reading = ReadFieldAsModel(text, PlotFieldKind(field));
            std::string valueRead;
            const bool inPlace = ReadInItsOwnPlace(field, text, &valueRead);
            if (reading == FieldReading::OneValue) {
                ++lettedThrough;
                EXPECT_TRUE(inPlace) << PlotFieldName(field) << " \"" << text << "\"";
                // KVR reads the number the reader reads.
                if (PlotFieldKind(field) == ModelValueKind::Real) {
                    EXPECT_EQ(valueRead, std::to_string(ModelRealOf(text).value_or(-1.0f))) << text;
                } else if (PlotFieldKind(field) == ModelValueKind::Integer) {
                    EXPECT_EQ(valueRead, std::to_string(ModelIntegerOf(text).value_or(-1))) << text;
                }
                continue;
            }
            EXPECT_FALSE(PlotFieldKind(field) == ModelValueKind::Real && ModelRealOf(text)) << text;
            EXPECT_FALSE(PlotFieldKind(field) == ModelValueKind::Integer && ModelIntegerOf(text)) << text;
            // In the last field the reader skips whatever follows its value with the rest of the
            // line: it reads "40 100" as 40, not as what the field says.
            if (reading != FieldReading::RepeatCount && reading != FieldReading::Comma && field != PlotField::STK) {
                ++refused;
                EXPECT_FALSE(inPlace) << PlotFieldName(field) << " \"" << text << "\"";
            }
        }
    }
    EXPECT_GT(lettedThrough, 5000);
    EXPECT_GT(refused, 5000);
    // The forms that KVR refuses beyond the reader's misreadings: a comma that the reader
    // takes as the separator after the value before or after this one.
    for (const char* text : {"1*5", "5,", ",5", " , 5"}) EXPECT_TRUE(ReadInItsOwnPlace(PlotField::SIB, text)) << text;
    for (const char* text : {"2*5", ",", "5,6", "2*"}) EXPECT_FALSE(ReadInItsOwnPlace(PlotField::SIB, text)) << text;
}

}  // namespace
}  // namespace kvr
