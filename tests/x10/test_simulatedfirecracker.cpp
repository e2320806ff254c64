/*
 * Tests the simulated FireCracker by driving its RTS and DTR lines through sendBits and reading
 * what its commandDecoded and malformedFrame signals carry. SimulatedLink puts a fresh device in
 * standby and attaches spies, so each test starts idle and only has to count emissions. The tests
 * cover full frames and bare data bits, data bits the decoder refuses, frames sent among other bit
 * patterns, malformed frames and recovery after them, a reset in the middle of a frame, and the
 * on/off state kept for each module.
 */
#include "linerecorder.h"
#include "x10/linesignaller.h"
#include "x10/simulatedfirecracker.h"
#include "x10/x10codes.h"

#include <QSignalSpy>
#include <QTest>

using X10::Command;

// Lets value<DecodedCommand>() turn the QVariant arguments that QSignalSpy records back into a
// DecodedCommand.
Q_DECLARE_METATYPE(DecodedCommand)

namespace {

// Sends through the simulated device with no hold time.
struct SimulatedLink
{
    // Every send starts from standby; resetInTheMiddleOfAFrame shows that after both lines drop,
    // enterStandby is needed again before a frame decodes.
    SimulatedLink() { enterStandby(device); }
    // The device sees each line change, and the LineRecorder takes the hold calls, so a whole
    // frame is sent without real waiting.
    void send(const QString &bits) { sendBits(bits, device, pacer); }

    // Declared before the spies: members are built in declaration order, so the device exists when
    // the spies connect to it.
    SimulatedFireCracker device;
    LineRecorder pacer;
    QSignalSpy decoded{&device, &SimulatedFireCracker::commandDecoded};
    QSignalSpy malformed{&device, &SimulatedFireCracker::malformedFrame};
};

// Bit patterns that are not command frames; findsFramesAmongPatterns sends them around real frames
// and expects neither a decode nor a malformed report.
const QString kWake = QStringLiteral("1000000000000000000000001");
const QString kReturn = QStringLiteral("10000000000000000000000000000001");

} // namespace

class TestSimulatedFireCracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryKindOfCommand_data();
    void decodesEveryKindOfCommand();
    void decodesDataBitsAlone_data() { decodesEveryKindOfCommand_data(); }
    void decodesDataBitsAlone();
    void refusesDataBitsItDoesNotKnow_data();
    void refusesDataBitsItDoesNotKnow();
    void findsFramesAmongPatterns();
    void reportsMalformedFrames_data();
    void reportsMalformedFrames();
    void resetInTheMiddleOfAFrame();
    void keepsEachModulesState();
};

void TestSimulatedFireCracker::decodesEveryKindOfCommand_data()
{
    QTest::addColumn<int>("house");
    QTest::addColumn<bool>("bank");
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("unitInBank");
    // For unit commands, unit is unitInBank plus 8 when bank is set (3 becomes 11, 8 becomes 16);
    // Bright, Dim and the All commands decode with unit 0.
    QTest::addColumn<int>("unit");

    QTest::newRow("B3 On") << 2 << false << Command::UnitOn << 3 << 3;
    QTest::newRow("B11 On") << 2 << true << Command::UnitOn << 3 << 11;
    QTest::newRow("M16 Off") << 13 << true << Command::UnitOff << 8 << 16;
    QTest::newRow("A1 Off") << 1 << false << Command::UnitOff << 1 << 1;
    QTest::newRow("C Bright") << 3 << true << Command::Bright << 1 << 0;
    QTest::newRow("C Dim") << 3 << false << Command::Dim << 1 << 0;
    QTest::newRow("P All Units Off") << 16 << true << Command::AllUnitsOff << 1 << 0;
    QTest::newRow("J All Lights On") << 10 << false << Command::AllLightsOn << 1 << 0;
    QTest::newRow("J All Lights Off") << 10 << false << Command::AllLightsOff << 1 << 0;
}

void TestSimulatedFireCracker::decodesEveryKindOfCommand()
{
    QFETCH(int, house);
    QFETCH(bool, bank);
    QFETCH(Command, command);
    QFETCH(int, unitInBank);
    QFETCH(int, unit);

    SimulatedLink link;
    link.send(X10::commandFrame(house, bank, command, unitInBank));
    QCOMPARE(link.malformed.count(), 0);
    QCOMPARE(link.decoded.count(), 1);
    // The first emission's first argument is the DecodedCommand.
    const auto received = link.decoded.at(0).at(0).value<DecodedCommand>();
    QCOMPARE(received.houseIndex, house);
    QCOMPARE(received.unit, unit);
    QCOMPARE(received.command, command);
    // The decoded command keeps the 16 data bits of its frame.
    QCOMPARE(received.dataBits, X10::commandDataBits(house, bank, command, unitInBank));
}

// What a real port sent, decoded as the device would decode its frame.
void TestSimulatedFireCracker::decodesDataBitsAlone()
{
    QFETCH(int, house);
    QFETCH(bool, bank);
    QFETCH(Command, command);
    QFETCH(int, unitInBank);
    QFETCH(int, unit);

    const QString bits = X10::commandDataBits(house, bank, command, unitInBank);
    // The static decoder needs no device and no frame header; it gives an empty optional for bits
    // it refuses.
    const std::optional<DecodedCommand> decoded = SimulatedFireCracker::decodeDataBits(bits);
    QVERIFY(decoded);
    QCOMPARE(decoded->houseIndex, house);
    QCOMPARE(decoded->unit, unit);
    QCOMPARE(decoded->command, command);
    QCOMPARE(decoded->dataBits, bits);
}

void TestSimulatedFireCracker::refusesDataBitsItDoesNotKnow_data()
{
    QTest::addColumn<QString>("bits");
    QTest::newRow("unknown function byte") << "0110000000000001";
    QTest::newRow("low house bits set") << "0110001000000000";
    // Exactly 16 characters are accepted: 14 and 18 are refused, and so is a character other than
    // 0 or 1.
    QTest::newRow("too short") << "01100000000000";
    QTest::newRow("too long") << "011000000000000000";
    QTest::newRow("not bits") << "01100000000000x0";
}

void TestSimulatedFireCracker::refusesDataBitsItDoesNotKnow()
{
    QFETCH(QString, bits);
    QVERIFY(!SimulatedFireCracker::decodeDataBits(bits));
}

void TestSimulatedFireCracker::findsFramesAmongPatterns()
{
    SimulatedLink link;
    // A stray four-bit pattern and the wake and return patterns cause no report; only the two
    // frames decode.
    link.send(QStringLiteral("0110"));
    link.send(kWake);
    link.send(X10::commandFrame(4, false, Command::UnitOn, 2));
    link.send(X10::commandFrame(4, false, Command::UnitOff, 2));
    link.send(kReturn);
    link.send(kReturn);
    QCOMPARE(link.decoded.count(), 2);
    QCOMPARE(link.malformed.count(), 0);
}

void TestSimulatedFireCracker::reportsMalformedFrames_data()
{
    QTest::addColumn<QString>("dataAndFooter");
    QTest::addColumn<QString>("reason");

    // The footer of a good frame ends in 1; the first row changes only that bit, and the other two
    // keep the good footer but have data the decoder refuses, each with its own reason text.
    QTest::newRow("wrong footer") << "0110000000000000" "10101100" << "wrong footer";
    QTest::newRow("unknown function byte") << "0110000000000001" "10101101" << "unknown function byte";
    QTest::newRow("low house bits set") << "0110001000000000" "10101101" << "unknown house byte";
}

void TestSimulatedFireCracker::reportsMalformedFrames()
{
    QFETCH(QString, dataAndFooter);
    QFETCH(QString, reason);

    SimulatedLink link;
    link.send(X10::FrameHeader + dataAndFooter);
    QCOMPARE(link.decoded.count(), 0);
    QCOMPARE(link.malformed.count(), 1);
    // The first argument is the whole received bit text, header included; the second is the
    // reason.
    QCOMPARE(link.malformed.at(0).at(0).toString(), X10::FrameHeader + dataAndFooter);
    QCOMPARE(link.malformed.at(0).at(1).toString(), reason);

    // The device is not thrown off: the next good frame decodes.
    link.send(X10::commandFrame(1, false, Command::UnitOn, 1));
    QCOMPARE(link.decoded.count(), 1);
}

void TestSimulatedFireCracker::resetInTheMiddleOfAFrame()
{
    SimulatedLink link;
    link.send(X10::FrameHeader + QStringLiteral("0110"));
    link.device.setRts(false);
    link.device.setDtr(false);
    QCOMPARE(link.malformed.count(), 1);
    // Dropping RTS first is itself a 0 before DTR follows it down.
    QCOMPARE(link.malformed.at(0).at(0).toString(), X10::FrameHeader + QStringLiteral("01100"));
    QCOMPARE(link.malformed.at(0).at(1).toString(), QStringLiteral("reset in the middle of a frame"));

    // Standby again after the reset; without it the next frame is not decoded.
    enterStandby(link.device);
    link.send(X10::commandFrame(1, false, Command::UnitOn, 1));
    QCOMPARE(link.decoded.count(), 1);
}

void TestSimulatedFireCracker::keepsEachModulesState()
{
    SimulatedLink link;
    QSignalSpy changed(&link.device, &SimulatedFireCracker::unitStateChanged);
    link.send(X10::commandFrame(2, false, Command::UnitOn, 3));
    // Bank set with unitInBank 3 is unit 11, a different module from unit 3 of the same house.
    link.send(X10::commandFrame(2, true, Command::UnitOn, 3));
    link.send(X10::commandFrame(3, true, Command::UnitOn, 3));
    QVERIFY(link.device.isOn(2, 3));
    QVERIFY(link.device.isOn(2, 11));
    QVERIFY(link.device.isOn(3, 11));

    link.send(X10::commandFrame(2, false, Command::Bright));
    link.send(X10::commandFrame(2, false, Command::UnitOff, 3));
    QVERIFY(!link.device.isOn(2, 3));
    QVERIFY(link.device.isOn(2, 11));

    link.send(X10::commandFrame(2, false, Command::AllUnitsOff));
    QVERIFY(!link.device.isOn(2, 11));
    QVERIFY2(link.device.isOn(3, 11), "another house is untouched");
    // Five changes: three Ons, the Off of 2/3, and one more from AllUnitsOff, which turns off
    // 2/11; Bright adds none.
    QCOMPARE(changed.count(), 5);
    // House 0 and unit 17 lie outside 1 to 16 and read as off.
    QVERIFY(!link.device.isOn(0, 1));
    QVERIFY(!link.device.isOn(2, 17));
}

QTEST_GUILESS_MAIN(TestSimulatedFireCracker)
#include "test_simulatedfirecracker.moc"
