
// A full file (1500 quadrupoles, 1500 measurements) over the fake bridge at
// 9600 baud: the host's pacing adds little to the time the bytes take on the
// line, both ways, plus the 200 ms of silence that ends the transfer.
TEST(K4SequoraDownloadSpeed, FullFileNearWireTime)
{
    Survey survey;
    survey.first = enc::SampleFile(kK3mMaxEntries, 200);
    survey.first.name = "LineA";
    survey.WriteSequence(survey.first);
    SequoraSenderSim sim(enc::K3m({survey.first}), kBaud);
    UsbLinkRig usb(&sim, kBaud);
    ASSERT_TRUE(usb.OpenQuietly(kBaud));
    usb.device->SetLogging(false);
    SerialRig rig(usb.port, usb.ui);
    usb.ui.Expect(K4SequoraText::SerialPrompt).ExpectSave(std::nullopt);
    rig.Run(survey.dir.path());
    ASSERT_EQ(rig.RowsAfterRefresh(), kK3mMaxEntries);
    const double elapsedMs = double(usb.clock.NowMs()) - double(sim.StartedAtUs()) / 1000.0;
    const double wireMs = WireTime(kBaud).Bytes(sim.BytesReceived() + sim.BytesSent()).Pause(200).Ms();
    std::printf("%.0f ms for %.0f ms on the wire (%.3f)\n", elapsedMs, wireMs, elapsedMs / wireMs);
    EXPECT_LT(elapsedMs, 1.3 * wireMs);
}
