// The entries of the drives box, from volume facts of the tests' own and from this machine.
#include "services/browser/drive_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Each case pairs a volume's mount point, file system type and removable flag with the text and
// picture DriveEntryOf should give. The type alone decides CDROM, with the flag set (iso9660) or
// clear (udf). The flag turns vfat into REMOVABLE. An empty type or an empty mount point gives
// UNKNOWN, even for ext4.
TEST(DriveListTest, TypeNameAndPictureOfEachKindOfVolume) {
  const struct {
    VolumeFacts volume;
    const char* text;
    int picture;
  } cases[] = {
      {{"/", "ext4", false}, "/: FIXED", kHddPicture},
      {{"/media/stick", "vfat", true}, "/media/stick: REMOVABLE", kFloppyPicture},
      {{"/media/cdrom", "iso9660", true}, "/media/cdrom: CDROM", kCdPicture},
      {{"/media/dvd", "udf", false}, "/media/dvd: CDROM", kCdPicture},
      {{"/net/share", "nfs4", false}, "/net/share: REMOTE", kHddPicture},
      {{"/mnt/smb", "cifs", false}, "/mnt/smb: REMOTE", kHddPicture},
      {{"/run/user/1000", "tmpfs", false}, "/run/user/1000: RAMDISK", kHddPicture},
      {{"/mnt/odd", "", false}, "/mnt/odd: UNKNOWN", kHddPicture},
      {{"", "ext4", false}, ": UNKNOWN", kHddPicture},
  };
  for (const auto& c : cases) {
    const DriveEntry entry = DriveEntryOf(c.volume);
    EXPECT_EQ(entry.Text, c.text);
    // The case's text is streamed so a picture mismatch names its volume.
    EXPECT_EQ(entry.Picture, c.picture) << c.text;
  }
  // RootPath ends in exactly one '/': one is added to "/media/stick", and none to "/".
  EXPECT_EQ(DriveEntryOf({"/media/stick", "vfat", true}).RootPath, "/media/stick/");
  EXPECT_EQ(DriveEntryOf({"/", "ext4", false}).RootPath, "/");
}

TEST(DriveListTest, EntriesInTheOrderOfTheirMountPointsAndTheVolumeOfAPath) {
  // The volumes go in out of order, and the entries are expected sorted by mount point text.
  const std::vector<DriveEntry> entries = DriveEntries({{"/media/usb", "vfat", true},
                                                        {"/", "ext4", false},
                                                        {"/media", "ext4", false},
                                                        {"/home", "ext4", false}});
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Text, "/: FIXED");
  EXPECT_EQ(entries[1].Text, "/home: FIXED");
  EXPECT_EQ(entries[2].Text, "/media: FIXED");
  EXPECT_EQ(entries[3].Text, "/media/usb: REMOVABLE");
  // The match is on whole path parts, so "/media/usbother/" falls to "/media" (2), not
  // "/media/usb", and "/homework/" falls to "/" (0). An empty list or a relative path gives -1.
  EXPECT_EQ(DriveIndexOf(entries, "/media/usb/replays/"), 3);
  EXPECT_EQ(DriveIndexOf(entries, "/media/usb"), 3);
  EXPECT_EQ(DriveIndexOf(entries, "/media/usbother/"), 2);
  EXPECT_EQ(DriveIndexOf(entries, "/homework/"), 0);
  EXPECT_EQ(DriveIndexOf(entries, "/"), 0);
  EXPECT_EQ(DriveIndexOf({}, "/"), -1);
  EXPECT_EQ(DriveIndexOf(DriveEntries({{"/media", "ext4", false}}), "relative/"), -1);
}

// Real mounted volumes differ between machines, so only things true on any of them are checked.
TEST(DriveListTest, TheVolumesOfThisMachineHoldItsFolders) {
  const std::vector<DriveEntry> entries = DriveEntries(MountedVolumes());
  ASSERT_FALSE(entries.empty());
  testsupport::TempDir dir;
  const int index = DriveIndexOf(entries, dir.path());
  ASSERT_GE(index, 0);
  const DriveEntry& entry = entries[static_cast<size_t>(index)];
  // RootPath without its last '/' must begin the folder's path; for "/" that prefix is empty and
  // begins every path.
  EXPECT_EQ(dir.path().rfind(entry.RootPath.substr(0, entry.RootPath.size() - 1), 0), 0u);
  // Every entry's text joins mount point and kind with ": ".
  EXPECT_NE(entry.Text.find(": "), std::string::npos);
}

}  // namespace
