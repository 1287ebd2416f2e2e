#pragma once
// "This call raises that exception with this message", in one line of a test:
//
//     OV_EXPECT_THROW(e, EOVFontError, TOVFontInfo(path, 0), "Failed to read TTF header!");
//     QCOMPARE(e->ErrorCode, 2);
//
// Statement must raise Type (an exception class with a Message field) whose Message is
// Text; the test fails and returns when it raises nothing or another text. The caught
// exception is left in Caught (a std::optional<Type>) for checks of its other fields.

#include <QString>
#include <QTest>

#include <optional>

#define OV_EXPECT_THROW(Caught, Type, Statement, Text)                                             \
    std::optional<Type> Caught;                                                                    \
    try {                                                                                          \
        Statement;                                                                                 \
    } catch (const Type &ovCaught_) {                                                              \
        Caught = ovCaught_;                                                                        \
    }                                                                                              \
    QVERIFY2(Caught.has_value(), #Statement " raised no " #Type);                                  \
    QCOMPARE(Caught->Message, QString(Text))
