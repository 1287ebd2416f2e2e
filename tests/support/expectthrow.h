#pragma once
// "This call raises that exception (with this message)", in one line of a test:
//
//     OV_EXPECT_THROW(e, EOVFontError, TOVFontInfo(path, 0), "Failed to read TTF header!");
//     QCOMPARE(e->ErrorCode, 2);
//
//     OV_CATCH(e, EOVFileError, settings.Save());
//     QVERIFY(e->Message.contains("No space left on device"));
//
// Statement must raise Type; the test fails and returns when it raises nothing (another
// type passes through to the test runner, which fails the test too). The caught
// exception is left in Caught, a std::optional<Type>, for checks of its fields.
// OV_EXPECT_THROW also wants its Message (Type has one) to be exactly Text.

#include <QString>
#include <QTest>

#include <optional>

#define OV_CATCH(Caught, Type, Statement)                                                          \
    std::optional<Type> Caught;                                                                    \
    try {                                                                                          \
        Statement;                                                                                 \
    } catch (const Type &ovCaught_) {                                                              \
        Caught = ovCaught_;                                                                        \
    }                                                                                              \
    QVERIFY2(Caught.has_value(), #Statement " raised no " #Type)

#define OV_EXPECT_THROW(Caught, Type, Statement, Text)                                             \
    OV_CATCH(Caught, Type, Statement);                                                             \
    QCOMPARE(Caught->Message, QString(Text))
