/* Another program's use of the installed parser library: cc parse_replay.c $(pkg-config --cflags
 * --libs vantrel). Prints the map and the number of players of the replay it is given. */
#include <stdio.h>
#include <vantrel.h>

int main(int argc, char** argv) {
  GeneralInfo info = {0};
  ParserData request = {0};
  request.GeneralInfo = &info;
  if (argc != 2 || !ParseReplay(&request, argv[1]) || info.ErrorText != NULL) return 1;
  printf("%s, %d players\n", info.MapName, (int)info.PlayerCount);
  FreeParserData(&info);
  return 0;
}
