<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ActionStrip</name>
    <message>
        <source>Тип действия: </source>
        <translation>Action type: </translation>
    </message>
    <message>
        <source>Игрок: </source>
        <translation>Player: </translation>
    </message>
    <message>
        <source>Время: </source>
        <translation>Time: </translation>
    </message>
</context>
<context>
    <name>ActionStripModel</name>
    <message>
        <source>Минуты:</source>
        <translation>Minutes:</translation>
    </message>
    <message>
        <source>Секунды:</source>
        <translation>Seconds:</translation>
    </message>
</context>
<context>
    <name>ActionStripView</name>
    <message>
        <source>Выделенная ячейка</source>
        <translation>Selected cell</translation>
    </message>
</context>
<context>
    <name>AnalysisExport</name>
    <message>
        <source>ОБЩАЯ ИНФОРМАЦИЯ О РЕПЛЕЕ</source>
        <translation>GENERAL REPLAY INFORMATION</translation>
    </message>
    <message>
        <source>ИГРОКИ</source>
        <translation>PLAYERS</translation>
    </message>
    <message>
        <source>ЧАТ</source>
        <translation>CHAT</translation>
    </message>
    <message>
        <source>СПИСОК ДЕЙСТВИЙ</source>
        <translation>ACTION LIST</translation>
    </message>
    <message>
        <source>Сохранить все действия в отдельный текстовый файл.</source>
        <translation>Save all actions to a separate text file.</translation>
    </message>
    <message>
        <source>Открыть текстовый файл с полученными данными</source>
        <translation>Open the text file with the data obtained</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл:
</source>
        <translation>Could not save the file:
</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>ApmGraphView</name>
    <message>
        <source>Масштаб оси времени (сек)</source>
        <translation>Time axis scale (sec)</translation>
    </message>
    <message>
        <source>Выбор игроков</source>
        <translation>Choose players</translation>
    </message>
    <message>
        <source>Выбрать игроков, для которых будет строится график.</source>
        <translation>Choose the players whose graph is drawn.</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Исходный размер</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Сохранить график в формате BMP</source>
        <translation>Save the graph as a BMP picture</translation>
    </message>
    <message>
        <source>График APM</source>
        <translation>APM graph</translation>
    </message>
    <message>
        <source>Время (мин.)</source>
        <translation>Time (min)</translation>
    </message>
    <message>
        <source>APM</source>
        <translation>APM</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Не удалось сохранить график:
%1</source>
        <translation>Could not save the graph:
%1</translation>
    </message>
</context>
<context>
    <name>BrowserListing</name>
    <message>
        <source>%1 байт</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 Мб</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 Кб</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>CollectionCommentPanel</name>
    <message>
        <source>Принять</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CollectionFilterPanel</name>
    <message>
        <source>Критерии фильтрации  </source>
        <translation>Filter criteria  </translation>
    </message>
    <message>
        <source>Раса игрока:</source>
        <translation>Player race:</translation>
    </message>
    <message>
        <source>Оценка:</source>
        <translation>Rating:</translation>
    </message>
    <message>
        <source>Принять</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Имя файла реплея</source>
        <translation>Replay file name</translation>
    </message>
    <message>
        <source>Имя карты:</source>
        <translation>Map name:</translation>
    </message>
    <message>
        <source>Версия игры:</source>
        <translation>Game version:</translation>
    </message>
    <message>
        <source>Имя игрока:</source>
        <translation>Player name:</translation>
    </message>
    <message>
        <source>Комментарий:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Любая раса</source>
        <translation>Any race</translation>
    </message>
    <message>
        <source>Орда</source>
        <translation>Orc</translation>
    </message>
    <message>
        <source>Альянс</source>
        <translation>Human</translation>
    </message>
    <message>
        <source>Нежить</source>
        <translation>Undead</translation>
    </message>
    <message>
        <source>Ночные эльфы</source>
        <translation>Night Elf</translation>
    </message>
    <message>
        <source>Любая</source>
        <translation>Any</translation>
    </message>
</context>
<context>
    <name>CollectionImport</name>
    <message>
        <source>Строка поиска пуста!</source>
        <translation>The search path is empty!</translation>
    </message>
    <message>
        <source>Добавление в базу: %1</source>
        <translation>Adding to the database: %1</translation>
    </message>
    <message>
        <source>Найдено реплеев: %1</source>
        <translation>Replays found: %1</translation>
    </message>
</context>
<context>
    <name>CollectionImportWidget</name>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Путь к локальной папке для поиска</source>
        <translation>Local folder to search</translation>
    </message>
</context>
<context>
    <name>CollectionPage</name>
    <message>
        <source>Использовать коллекцию</source>
        <translation>Use the collection</translation>
    </message>
    <message>
        <source>Автоматически добавлять реплеи в коллекцию</source>
        <translation>Add replays to the collection automatically</translation>
    </message>
    <message>
        <source>Очистить коллецию</source>
        <translation>Clean up the collection</translation>
    </message>
    <message>
        <source>Удалить все записи</source>
        <translation>Delete all entries</translation>
    </message>
    <message>
        <source>Обновить коллекцию</source>
        <translation>Refresh the collection</translation>
    </message>
    <message>
        <source>Управление коллекцией</source>
        <translation>Collection management</translation>
    </message>
    <message>
        <source>Коллекция включена. Для активации необходимо перезапустить программу</source>
        <translation>The collection is switched on. Restart the program to activate it</translation>
    </message>
    <message>
        <source>База очищена</source>
        <translation>The database has been cleaned up</translation>
    </message>
    <message>
        <source>Удалить все реплеи в базе данных?</source>
        <translation>Delete all replays in the database?</translation>
    </message>
    <message>
        <source>Все записи удалены!</source>
        <translation>All entries have been deleted!</translation>
    </message>
    <message>
        <source>Список коллекции обновлён</source>
        <translation>The collection list has been refreshed</translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>Информация о системе: </source>
        <translation>System information: </translation>
    </message>
    <message>
        <source>Отсутствует ключевой файл Анализатора реплеев. <byte value="xd"/>Не найдет файл: %1<byte value="xd"/>Хотите продолжить загрузку программы?<byte value="xd"/>Отсутствие данного файла может повредить работе анализатора.</source>
        <translation>A key file of the replay analyser is missing. <byte value="xd"/>File not found: %1<byte value="xd"/>Do you want to continue loading the program?<byte value="xd"/>Without this file the analyser may not work properly.</translation>
    </message>
    <message>
        <source>Вложите в письмо файл quorvel.log, который находится в папке программы.</source>
        <translation>Please attach the file quorvel.log from the program folder to your e-mail.</translation>
    </message>
    <message>
        <source>Доброго%20времени%20суток!%20%0AХочу%20сообщить%20Вам%20об%20ошибке%20в%20программе.</source>
        <translation>Hello!%20%0AI%20would%20like%20to%20report%20an%20error%20in%20the%20program.</translation>
    </message>
</context>
<context>
    <name>FavouritesPanel</name>
    <message>
        <source>Избранное</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Добавить новый реплей</source>
        <translation>Add a replay</translation>
    </message>
    <message>
        <source>Удалить реплей из списка</source>
        <translation>Remove the replay from the list</translation>
    </message>
    <message>
        <source>Анализировать реплей</source>
        <translation>Analyse the replay</translation>
    </message>
    <message>
        <source>Новый список</source>
        <translation>New list</translation>
    </message>
    <message>
        <source>Очистить несуществующие реплеи</source>
        <translation>Remove missing replays</translation>
    </message>
    <message>
        <source>Сохранить список</source>
        <translation>Save list</translation>
    </message>
    <message>
        <source>Загрузить список</source>
        <translation>Load list</translation>
    </message>
    <message>
        <source>Закрыть &quot;Избранное&quot;</source>
        <translation>Close &quot;Favourites&quot;</translation>
    </message>
    <message>
        <source>Не удалось сохранить список:
%1</source>
        <translation>Could not save the list:
%1</translation>
    </message>
    <message>
        <source>Не удалось загрузить список:
%1</source>
        <translation>Could not load the list:
%1</translation>
    </message>
    <message>
        <source>Файл %1 уже существует.
Заменить его?</source>
        <translation>The file %1 already exists.
Replace it?</translation>
    </message>
</context>
<context>
    <name>FileAssociation</name>
    <message>
        <source>Не удалось ассоциировать расширение .w3g с программой Quorvel.<byte value="xd"/></source>
        <translation>Could not associate the .w3g extension with Quorvel.<byte value="xd"/></translation>
    </message>
    <message>
        <source>Файлы реплеев .w3g открываются программой Quorvel.</source>
        <translation>Replay files (.w3g) now open with Quorvel.</translation>
    </message>
    <message>
        <source>Не найдена папка пользователя.</source>
        <translation>The home folder was not found.</translation>
    </message>
    <message>
        <source>Путь к программе нельзя записать в ярлык: %1</source>
        <translation>The path of the program cannot be written into a desktop entry: %1</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1</source>
        <translation>Could not create the folder %1</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1</source>
        <translation>Could not read the file %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source>Анализатор реплеев Quorvel</source>
        <translation>Quorvel replay analyser</translation>
    </message>
</context>
<context>
    <name>FileBrowser</name>
    <message>
        <source>Обновить список</source>
        <translation>Refresh list</translation>
    </message>
    <message>
        <source>Обновить список файлов (F5)</source>
        <translation>Refresh the file list (F5)</translation>
    </message>
    <message>
        <source>Перейти к папке</source>
        <translation>Go to folder</translation>
    </message>
    <message>
        <source>Перейти к папке (Ctrl+D)</source>
        <translation>Go to folder (Ctrl+D)</translation>
    </message>
    <message>
        <source>Найти файл</source>
        <translation>Find file</translation>
    </message>
    <message>
        <source>Найти файл (Ctrl+F)</source>
        <translation>Find a file (Ctrl+F)</translation>
    </message>
    <message>
        <source>Избранное</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Открыть Избранное (F2)</source>
        <translation>Open Favourites (F2)</translation>
    </message>
    <message>
        <source>Добавить в избранное</source>
        <translation>Add to favourites</translation>
    </message>
    <message>
        <source>Добавить файл в Избранное (Ctrl+F2)</source>
        <translation>Add the file to Favourites (Ctrl+F2)</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Копировать файл  (Ctrl+C)</source>
        <translation>Copy the file (Ctrl+C)</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Вырезать файл (Ctrl+X)</source>
        <translation>Cut the file (Ctrl+X)</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Вставить файл (Ctrl+V)</source>
        <translation>Paste the file (Ctrl+V)</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить файл (Delete)</source>
        <translation>Delete the file (Delete)</translation>
    </message>
    <message>
        <source>Создать новую папку</source>
        <translation>Create a new folder</translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Запуск</source>
        <translation>Watch in game</translation>
    </message>
    <message>
        <source>Добавить в коллекцию</source>
        <translation>Add to collection</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Отправить в архив</source>
        <translation>Send to archive</translation>
    </message>
    <message>
        <source>Информацию в файл</source>
        <translation>Save information to file</translation>
    </message>
    <message>
        <source>Создать карточку игры</source>
        <translation>Create game card</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Папка программы</source>
        <translation>Program folder</translation>
    </message>
    <message>
        <source>Replays</source>
        <translation>Replays</translation>
    </message>
    <message>
        <source>Моя папка</source>
        <translation>My folder</translation>
    </message>
    <message>
        <source>Сортировать все реплеи в папке</source>
        <translation>Sort all replays in the folder</translation>
    </message>
    <message>
        <source>Список дисков</source>
        <translation>Drives</translation>
    </message>
    <message>
        <source>Быстрый просмотр</source>
        <translation>Quick view</translation>
    </message>
    <message>
        <source>Режим быстрого просмотра</source>
        <translation>Quick view mode</translation>
    </message>
    <message>
        <source>Быстрый поиск</source>
        <translation>Quick search</translation>
    </message>
    <message>
        <source>Введите имя новой папки.</source>
        <translation>Enter the name of the new folder.</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Список доступных шаблонов:</source>
        <translation>Available templates:</translation>
    </message>
    <message>
        <source>Внимание! Файл карты не найден, &lt;br&gt;защищен или имеет неверный формат.</source>
        <translation>Warning! The map file was not found, &lt;br&gt;is protected or has a wrong format.</translation>
    </message>
    <message>
        <source>Двойной клик для начала анализа реплея</source>
        <translation>Double-click a replay to analyse it</translation>
    </message>
    <message>
        <source>Папка не создана!<byte value="xd"/>Проверьте корректность имени и попробуйде снова.<byte value="xd"/>Возможно, вы не имеете прав для записи на данный носитель.</source>
        <translation>The folder was not created!<byte value="xd"/>Check that the name is correct and try again.<byte value="xd"/>Perhaps you may not write to this drive.</translation>
    </message>
    <message>
        <source>Карточка игры записана в файл %1</source>
        <translation>The game card was written to %1</translation>
    </message>
    <message>
        <source>Не удалось записать карточку игры в файл %1</source>
        <translation>The game card could not be written to %1</translation>
    </message>
</context>
<context>
    <name>FileGridModel</name>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Дата изменения</source>
        <translation>Modified</translation>
    </message>
</context>
<context>
    <name>FileProperties</name>
    <message>
        <source>Размер: %1 байт</source>
        <translation>Size: %1 bytes</translation>
    </message>
    <message>
        <source>Размер: %1 Мб</source>
        <translation>Size: %1 MB</translation>
    </message>
    <message>
        <source>Размер: %1 Кб</source>
        <translation>Size: %1 KB</translation>
    </message>
    <message>
        <source>%1
<byte value="xd"/><byte value="xd"/>                Атрибуты файла: 
 
%2Только для чтения    %3Скрытый
%4Системный                %5Архивный</source>
        <translation>%1
<byte value="xd"/><byte value="xd"/>                File attributes: 
 
%2Read-only    %3Hidden
%4System         %5Archive</translation>
    </message>
    <message>
        <source>Свойства файла</source>
        <translation>File properties</translation>
    </message>
</context>
<context>
    <name>FolderSortMenu</name>
    <message>
        <source>Сортировать все реплеи в папке</source>
        <translation>Sort all replays in the folder</translation>
    </message>
</context>
<context>
    <name>GameLauncher</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Игра не найдена: папка игры не задана.</source>
        <translation>The game was not found: no game folder is set.</translation>
    </message>
    <message>
        <source>Игра не найдена: в папке %1 нет War3.exe.</source>
        <translation>The game was not found: the folder %1 holds no War3.exe.</translation>
    </message>
    <message>
        <source>Игра не запустилась: не удалось выполнить %1.</source>
        <translation>The game did not start: %1 could not be run.</translation>
    </message>
</context>
<context>
    <name>GeneralInformation</name>
    <message>
        <source>Анализ реплея</source>
        <translation>Replay analysis</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Имя игры</source>
        <translation>Game name</translation>
    </message>
    <message>
        <source>Тип игры</source>
        <translation>Game type</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Автор карты</source>
        <translation>Game creator</translation>
    </message>
    <message>
        <source>Продолжительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Кол-во игроков</source>
        <translation>Number of players</translation>
    </message>
    <message>
        <source>Стартовых позиций</source>
        <translation>Start positions</translation>
    </message>
    <message>
        <source>Скорость игры</source>
        <translation>Game speed</translation>
    </message>
    <message>
        <source>запрещены</source>
        <translation>not allowed</translation>
    </message>
    <message>
        <source>после поражения</source>
        <translation>after defeat</translation>
    </message>
    <message>
        <source>допускаются</source>
        <translation>allowed</translation>
    </message>
    <message>
        <source>судьи</source>
        <translation>referees</translation>
    </message>
    <message>
        <source>Наблюдатели</source>
        <translation>Observers</translation>
    </message>
    <message>
        <source>Настройки:</source>
        <translation>Settings:</translation>
    </message>
    <message>
        <source>Наблюдатели:</source>
        <translation>Observers:</translation>
    </message>
    <message>
        <source>Команда %1</source>
        <translation>Team %1</translation>
    </message>
</context>
<context>
    <name>GeneralPage</name>
    <message>
        <source>Папка для реплеев:</source>
        <translation>Replays folder:</translation>
    </message>
    <message>
        <source>Папка для сортировки:</source>
        <translation>Sort folder:</translation>
    </message>
    <message>
        <source>Моя папка:</source>
        <translation>My folder:</translation>
    </message>
    <message>
        <source>Автосохранение</source>
        <translation>Autosave</translation>
    </message>
    <message>
        <source>Быстрый просмотр</source>
        <translation>Quick view</translation>
    </message>
    <message>
        <source>Вести лог</source>
        <translation>Keep a log</translation>
    </message>
    <message>
        <source>Использовать только внутренние mpq</source>
        <translation>Use only the built-in MPQ files</translation>
    </message>
    <message>
        <source>Анализировать реплеи по одному клику</source>
        <translation>Analyse replays with a single click</translation>
    </message>
    <message>
        <source>Ассоциировать с расширением w3g </source>
        <translation>Associate with the w3g extension </translation>
    </message>
    <message>
        <source>Другое</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Режимы работы</source>
        <translation>Modes</translation>
    </message>
</context>
<context>
    <name>GraphPage</name>
    <message>
        <source>Применить для всех</source>
        <translation>Apply to all</translation>
    </message>
    <message>
        <source>Базовые настройки (сохраняются)</source>
        <translation>Base settings (saved)</translation>
    </message>
    <message>
        <source>Толщина линий</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>Стиль линий</source>
        <translation>Line style</translation>
    </message>
    <message>
        <source>Найстройки текущего графика</source>
        <translation>Current graph settings</translation>
    </message>
    <message>
        <source>Список игроков</source>
        <translation>Player list</translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation>Colour:</translation>
    </message>
</context>
<context>
    <name>HelpMenu</name>
    <message>
        <source>Анализатор реплеев Warcraft III.<byte value="xd"/>
Программа использует библиотеки Qt, zlib, libdeflate, StormLib, libjpeg-turbo и SQLite.<byte value="xd"/>
Программа распространяется бесплатно.<byte value="xd"/>
</source>
        <translation>Warcraft III replay analyser.<byte value="xd"/>
The program uses the Qt, zlib, libdeflate, StormLib, libjpeg-turbo and SQLite libraries.<byte value="xd"/>
The program is distributed free of charge.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Файл справки не найден!</source>
        <translation>Help file not found!</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Tarnwick не найден.</source>
        <translation>Tarnwick was not found.</translation>
    </message>
</context>
<context>
    <name>LineListView</name>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>MainMenuBar</name>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Создать новую папку</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Найти файл</source>
        <translation>Find file</translation>
    </message>
    <message>
        <source>Обновить список</source>
        <translation>Refresh list</translation>
    </message>
    <message>
        <source>Инструменты</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Коллекция реплеев</source>
        <translation>Replay collection</translation>
    </message>
    <message>
        <source>Избранное</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Проводник</source>
        <translation>File manager</translation>
    </message>
    <message>
        <source>Скачать реплеи</source>
        <translation>Download replays</translation>
    </message>
    <message>
        <source>Статистика отметок на карте</source>
        <translation>Map ping statistics</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Режим быстрого просмотра</source>
        <translation>Quick view mode</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help contents</translation>
    </message>
    <message>
        <source>Как помочь проекту?</source>
        <translation>How can I help the project?</translation>
    </message>
    <message>
        <source>Обратная связь</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Сайт программы</source>
        <translation>Program website</translation>
    </message>
    <message>
        <source>Сообщить об ошибке</source>
        <translation>Report a bug</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Переименование</source>
        <translation>Renaming</translation>
    </message>
    <message>
        <source>Настройка графиков</source>
        <translation>Graph settings</translation>
    </message>
    <message>
        <source>Коллекция</source>
        <translation>Collection</translation>
    </message>
</context>
<context>
    <name>MassRenameModel</name>
    <message>
        <source>исходное имя</source>
        <translation>original name</translation>
    </message>
    <message>
        <source>новое имя</source>
        <translation>new name</translation>
    </message>
</context>
<context>
    <name>MassRenamePage</name>
    <message>
        <source>Список</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Удалить из списка</source>
        <translation>Remove from list</translation>
    </message>
    <message>
        <source>Изменить имя</source>
        <translation>Change name</translation>
    </message>
    <message>
        <source>Принять</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>поиск...</source>
        <translation>searching...</translation>
    </message>
    <message>
        <source>В шаблоне имени есть незакрытая «{»: %1</source>
        <translation>The name template has an unclosed “{”: %1</translation>
    </message>
</context>
<context>
    <name>NamingTemplate</name>
    <message>
        <source>Список игроков</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Версия игры</source>
        <translation>Game version</translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Имя карты</source>
        <translation>Map name</translation>
    </message>
    <message>
        <source>Название игры</source>
        <translation>Game name</translation>
    </message>
    <message>
        <source>Тип игры</source>
        <translation>Game type</translation>
    </message>
    <message>
        <source>Создатель карты</source>
        <translation>Map creator</translation>
    </message>
    <message>
        <source>Продолжительность игры</source>
        <translation>Game duration</translation>
    </message>
    <message>
        <source>Число игроков</source>
        <translation>Number of players</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Дата:День</source>
        <translation>Date: day</translation>
    </message>
    <message>
        <source>Дата:Месяц</source>
        <translation>Date: month</translation>
    </message>
    <message>
        <source>Дата:Год</source>
        <translation>Date: year</translation>
    </message>
    <message>
        <source>Дата:Год (две цифры)</source>
        <translation>Date: year (two digits)</translation>
    </message>
</context>
<context>
    <name>OperationReport</name>
    <message>
        <source>имя «%1» не подходит: %2</source>
        <translation>the name “%1” cannot be used: %2</translation>
    </message>
    <message>
        <source>оно пустое</source>
        <translation>it is empty</translation>
    </message>
    <message>
        <source>это «.» или «..»</source>
        <translation>it is “.” or “..”</translation>
    </message>
    <message>
        <source>в нём есть «/»</source>
        <translation>it has a “/”</translation>
    </message>
    <message>
        <source>в нём есть знак, недопустимый в имени файла (\ : * ? &quot; &lt; &gt; | или управляющий)</source>
        <translation>it has a character no file name may hold (\ : * ? &quot; &lt; &gt; | or a control character)</translation>
    </message>
    <message>
        <source>оно длиннее 255 байт</source>
        <translation>it is longer than 255 bytes</translation>
    </message>
    <message>
        <source>оно начинается с точки, и реплей стал бы скрытым</source>
        <translation>it begins with a dot and would hide the replay</translation>
    </message>
    <message>
        <source>оно не оканчивается на .w3g</source>
        <translation>it does not end in .w3g</translation>
    </message>
    <message>
        <source>файла больше нет</source>
        <translation>the file is gone</translation>
    </message>
    <message>
        <source>не удалось переименовать в «%1»: %2</source>
        <translation>cannot rename it to “%1”: %2</translation>
    </message>
    <message>
        <source>имя папки «%1» не подходит: %2</source>
        <translation>the folder name “%1” cannot be used: %2</translation>
    </message>
    <message>
        <source>не удалось создать папку «%1»: %2</source>
        <translation>cannot make the folder “%1”: %2</translation>
    </message>
    <message>
        <source>в папке «%1» уже есть файл с этим именем</source>
        <translation>the folder “%1” already has a file of this name</translation>
    </message>
    <message>
        <source>не удалось переместить в папку «%1»: %2</source>
        <translation>cannot move it into the folder “%1”: %2</translation>
    </message>
    <message>
        <source>Переименовано: %1. Оставлены на месте: %2. Причины ниже.</source>
        <translation>Renamed: %1. Left where they were: %2. The reasons are below.</translation>
    </message>
    <message>
        <source>Файл «%1» не перемещён: %2</source>
        <translation>The file “%1” was not moved: %2</translation>
    </message>
    <message>
        <source>Перемещено: %1. Оставлены на месте: %2. Причины ниже.</source>
        <translation>Moved: %1. Left where they were: %2. The reasons are below.</translation>
    </message>
    <message>
        <source>файл «%1» уже есть</source>
        <translation>a file “%1” exists already</translation>
    </message>
    <message>
        <source>Файл «%1» не переименован: %2</source>
        <translation>The file “%1” was not renamed: %2</translation>
    </message>
    <message>
        <source>в шаблоне имени есть незакрытая «{»</source>
        <translation>the name template has an unclosed “{”</translation>
    </message>
    <message>
        <source>Автосохранение: реплей сохранён как «%1», но не отсортирован: %2</source>
        <translation>Autosave: the replay was saved as “%1” but not sorted: %2</translation>
    </message>
    <message>
        <source>Автосохранение: «%1» не сохранён: %2</source>
        <translation>Autosave: “%1” was not saved: %2</translation>
    </message>
    <message>
        <source>реплей не говорит, в какую папку его положить</source>
        <translation>the replay does not tell which folder it goes into</translation>
    </message>
</context>
<context>
    <name>PendingFileOperation</name>
    <message>
        <source>Вы действительно хотите удалить файл «%1»?</source>
        <translation>Do you really want to delete the file “%1”?</translation>
    </message>
    <message>
        <source>Не удалось вставить «%1»: в папке уже есть файл с таким именем.</source>
        <translation>Cannot paste “%1”: the folder already has a file of that name.</translation>
    </message>
    <message>
        <source>Не удалось вставить «%1»: %2.</source>
        <translation>Cannot paste “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось удалить «%1»: %2.</source>
        <translation>Cannot delete “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось переместить «%1» в корзину.</source>
        <translation>Cannot move “%1” to the trash.</translation>
    </message>
</context>
<context>
    <name>Players</name>
    <message>
        <source>Игрок %1</source>
        <translation>Player %1</translation>
    </message>
</context>
<context>
    <name>PlayersGrid</name>
    <message>
        <source>Слот</source>
        <translation>Slot</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Класс игрока</source>
        <translation>Player type</translation>
    </message>
    <message>
        <source>Раса</source>
        <translation>Race</translation>
    </message>
    <message>
        <source>Команда</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Handicap</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>Время в игре</source>
        <translation>Time in game</translation>
    </message>
    <message>
        <source>APM</source>
        <translation>APM</translation>
    </message>
    <message>
        <source>Действий</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Рез.</source>
        <translation>Res.</translation>
    </message>
    <message>
        <source>Героев</source>
        <translation>Heroes</translation>
    </message>
    <message>
        <source>Слоты</source>
        <translation>Slots</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Закрыто</source>
        <translation>Closed</translation>
    </message>
</context>
<context>
    <name>PlayersTree</name>
    <message>
        <source>Раса: %1</source>
        <translation>Race: %1</translation>
    </message>
    <message>
        <source>Команда: %1</source>
        <translation>Team: %1</translation>
    </message>
    <message>
        <source>Время в игре: %1</source>
        <translation>Time in game: %1</translation>
    </message>
    <message>
        <source>Handicap: %1</source>
        <translation>Handicap: %1</translation>
    </message>
    <message>
        <source>APM: %1</source>
        <translation>APM: %1</translation>
    </message>
    <message>
        <source>Действий: %1</source>
        <translation>Actions: %1</translation>
    </message>
    <message>
        <source>Герои</source>
        <translation>Heroes</translation>
    </message>
    <message>
        <source>Юниты</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>Исследования/улучшения</source>
        <translation>Research/upgrades</translation>
    </message>
    <message>
        <source>Изучено заклинаний</source>
        <translation>Skills learned</translation>
    </message>
    <message>
        <source>Куплено предметов</source>
        <translation>Items bought</translation>
    </message>
    <message>
        <source>Построено</source>
        <translation>Buildings</translation>
    </message>
    <message>
        <source>Статистика действий</source>
        <translation>Action statistics</translation>
    </message>
</context>
<context>
    <name>PlayersTreeView</name>
    <message>
        <source>Развернуть все</source>
        <translation>Expand all</translation>
    </message>
    <message>
        <source>Свернуть все</source>
        <translation>Collapse all</translation>
    </message>
    <message>
        <source>Вид: только текст</source>
        <translation>View: text only</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Программа уже запущена!</source>
        <translation>The program is already running!</translation>
    </message>
    <message>
        <source>Не удаётся записать файлы пользователя: %1<byte value="xd"/>Программа работает, но изменения настроек и коллекции в этом сеансе не будут сохранены.</source>
        <translation>The user&apos;s files cannot be written: %1<byte value="xd"/>The program runs, but changes to the settings and the collection made in this session will not be saved.</translation>
    </message>
</context>
<context>
    <name>ProgramTray</name>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>QuickHint</name>
    <message>
        <source>Карта: </source>
        <translation>Map: </translation>
    </message>
    <message>
        <source>Тип: </source>
        <translation>Type: </translation>
    </message>
    <message>
        <source>Версия:</source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Продолжительность:</source>
        <translation>Duration: </translation>
    </message>
    <message>
        <source>Число игроков: </source>
        <translation>Number of players: </translation>
    </message>
</context>
<context>
    <name>RenamePage</name>
    <message>
        <source>целиком (Human)</source>
        <translation>full name (Human)</translation>
    </message>
    <message>
        <source>3 буквы (Hum)</source>
        <translation>3 letters (Hum)</translation>
    </message>
    <message>
        <source>1 буква (H)</source>
        <translation>1 letter (H)</translation>
    </message>
    <message>
        <source>Шаблон для переименовывания</source>
        <translation>Renaming template</translation>
    </message>
    <message>
        <source>Разделитель союзников</source>
        <translation>Ally separator</translation>
    </message>
    <message>
        <source>Разделитель противников</source>
        <translation>Opponent separator</translation>
    </message>
    <message>
        <source>Отображение расы</source>
        <translation>Race display</translation>
    </message>
</context>
<context>
    <name>ReplayContext</name>
    <message>
        <source>Невозможно загрузить парсер!</source>
        <translation>Cannot load the parser!</translation>
    </message>
    <message>
        <source>Версия интерфейса: %1:%2
<byte value="xd"/> Версия парсера: %3:%4</source>
        <translation>Interface version: %1:%2
<byte value="xd"/> Parser version: %3:%4</translation>
    </message>
    <message>
        <source>Ошибка: Версия парсера не совпадает!!</source>
        <translation>Error: the parser version does not match!!</translation>
    </message>
    <message>
        <source>Не удается распаковать w3g файл</source>
        <translation>Cannot unpack the w3g file</translation>
    </message>
    <message>
        <source>Не удается распаковать w3g файл «%1»: %2</source>
        <translation>Cannot unpack the w3g file “%1”: %2</translation>
    </message>
    <message>
        <source>файла нет</source>
        <translation>the file does not exist</translation>
    </message>
</context>
<context>
    <name>ReplayLibrary</name>
    <message>
        <source>Не задан реплей для изменения.</source>
        <translation>No replay is given to change.</translation>
    </message>
</context>
<context>
    <name>ReplaySort</name>
    <message>
        <source>не сортировать</source>
        <translation>do not sort</translation>
    </message>
    <message>
        <source>по дате файла</source>
        <translation>by file date</translation>
    </message>
    <message>
        <source>по текущей дате</source>
        <translation>by current date</translation>
    </message>
    <message>
        <source>по кол-ву игроков</source>
        <translation>by number of players</translation>
    </message>
    <message>
        <source>по расе 1 игрока</source>
        <translation>by race of player 1</translation>
    </message>
    <message>
        <source>по расе 2 игрока</source>
        <translation>by race of player 2</translation>
    </message>
    <message>
        <source>по создателю карты</source>
        <translation>by map creator</translation>
    </message>
    <message>
        <source>по расам</source>
        <translation>by races</translation>
    </message>
    <message>
        <source>по имени карты</source>
        <translation>by map name</translation>
    </message>
    <message>
        <source>по версии WarCraft</source>
        <translation>by WarCraft version</translation>
    </message>
    <message>
        <source>удалять файлы</source>
        <translation>delete files</translation>
    </message>
    <message>
        <source>сортировать по дате файла</source>
        <translation>sort by file date</translation>
    </message>
    <message>
        <source>сортировать по текущей дате</source>
        <translation>sort by current date</translation>
    </message>
    <message>
        <source>сортировать по кол-ву игроков</source>
        <translation>sort by number of players</translation>
    </message>
    <message>
        <source>По дате файла</source>
        <translation>By file date</translation>
    </message>
    <message>
        <source>По расе 1 игрока</source>
        <translation>By race of player 1</translation>
    </message>
    <message>
        <source>По числу игроков</source>
        <translation>By number of players</translation>
    </message>
    <message>
        <source>По расам</source>
        <translation>By races</translation>
    </message>
    <message>
        <source>По автору карты</source>
        <translation>By map creator</translation>
    </message>
    <message>
        <source>По имени карты</source>
        <translation>By map name</translation>
    </message>
    <message>
        <source>По версии WarCraft</source>
        <translation>By WarCraft version</translation>
    </message>
    <message>
        <source>не могу прочитать дату файла</source>
        <translation>cannot read the file date</translation>
    </message>
</context>
<context>
    <name>SearchPanel</name>
    <message>
        <source>Где ищем:</source>
        <translation>Where to search:</translation>
    </message>
    <message>
        <source>Текст для поиска</source>
        <translation>Text to search for</translation>
    </message>
    <message>
        <source>Подкаталоги</source>
        <translation>Subfolders</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Найти файл</source>
        <translation>Find file</translation>
    </message>
    <message>
        <source>введите сочетание символов, &lt;br&gt;которое должно присутствовать в названии реплея&lt;br&gt;расширение реплея (w3g) вводить не нужно, оно добавляется автоматически&lt;br&gt;Получаемая маска: *(текст)*.w3g</source>
        <translation>Enter the characters &lt;br&gt;that the name of the replay must contain;&lt;br&gt;the extension of the replay (w3g) is added automatically&lt;br&gt;The mask searched for: *(text)*.w3g</translation>
    </message>
    <message>
        <source>Что ищем:</source>
        <translation>What to search for:</translation>
    </message>
    <message>
        <source>Строка поиска пуста!</source>
        <translation>The search text is empty!</translation>
    </message>
</context>
<context>
    <name>SearchResultModel</name>
    <message>
        <source>*Кликни сюда для перехода к файлу*</source>
        <translation>*Click here to go to the file*</translation>
    </message>
</context>
<context>
    <name>SingleRenamePanel</name>
    <message>
        <source>Принять</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Применить изменения в шаблоне</source>
        <translation>Apply the changes to the template</translation>
    </message>
    <message>
        <source>Шаблон:</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>Новое имя:</source>
        <translation>New name:</translation>
    </message>
</context>
<context>
    <name>StandaloneReader</name>
    <message>
        <source>файл не открывается: %1</source>
        <translation>the file cannot be opened: %1</translation>
    </message>
    <message>
        <source>файл кончается внутри заголовка</source>
        <translation>the file ends inside its header</translation>
    </message>
    <message>
        <source>это не файл реплея</source>
        <translation>it is not a replay file</translation>
    </message>
    <message>
        <source>неизвестная версия заголовка %1</source>
        <translation>unknown header version %1</translation>
    </message>
    <message>
        <source>заголовок обещает %1 байт, больше, чем вмещают блоки</source>
        <translation>the header announces %1 bytes, more than its blocks can hold</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>файл кончается внутри блока %1</source>
        <translation>the file ends inside block %1</translation>
    </message>
    <message>
        <source>блок %1 не распаковывается</source>
        <translation>block %1 does not inflate</translation>
    </message>
</context>
<context>
    <name>TCatchMapClick</name>
    <message>
        <source>Статистика отметок на миникарте</source>
        <translation>Minimap ping statistics</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Общая информация</source>
        <translation>General information</translation>
    </message>
    <message>
        <source>Сортировка</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Поиск игрока</source>
        <translation>Find player</translation>
    </message>
    <message>
        <source>Загрузка данных...</source>
        <translation>Loading data...</translation>
    </message>
    <message>
        <source>Ошибка при чтении данных из MPQ архива. Код: %1</source>
        <translation>Error reading data from the MPQ archive. Code: %1</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Карта: %1</source>
        <translation>Map: %1</translation>
    </message>
    <message>
        <source>Ошибка парсера</source>
        <translation>Parser error</translation>
    </message>
    <message>
        <source>Общее</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Игроки</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Чат</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Действия</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Полоса действий</source>
        <translation>Action strip</translation>
    </message>
    <message>
        <source>График APM</source>
        <translation>APM graph</translation>
    </message>
    <message>
        <source>Миникарта</source>
        <translation>Minimap</translation>
    </message>
    <message>
        <source>Масc.переименование</source>
        <translation>Mass rename</translation>
    </message>
    <message>
        <source>Реплей «%1» не разобран: %2</source>
        <translation>The replay “%1” could not be read: %2</translation>
    </message>
    <message>
        <source>Информация записана в файл %1</source>
        <translation>The information was written to %1</translation>
    </message>
    <message>
        <source>Реплей добавлен в коллекцию: %1</source>
        <translation>Replay added to the collection: %1</translation>
    </message>
    <message>
        <source>Запись реплея в коллекции обновлена: %1</source>
        <translation>The collection entry of the replay was refreshed: %1</translation>
    </message>
    <message>
        <source>Реплей уже есть в коллекции: %1</source>
        <translation>The replay is in the collection already: %1</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>По умолчанию</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Вернуть</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Инструменты</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Переименование</source>
        <translation>Renaming</translation>
    </message>
    <message>
        <source>Настройка графика</source>
        <translation>Graph settings</translation>
    </message>
    <message>
        <source>Коллекция</source>
        <translation>Collection</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите установить все настройки в исходное состояние?<byte value="xd"/>После этой операции необходимо перезагрузить программу!</source>
        <translation>Are you sure you want to reset all settings to their defaults?<byte value="xd"/>The program must be restarted after this operation!</translation>
    </message>
    <message>
        <source>Ассоциировать расширение файлов %1 с программой %2?<byte value="xd"/>Для текущего пользователя будут записаны ярлык программы (quorvel.desktop), тип файлов %1 и выбор программы для него (mimeapps.list); права администратора не нужны.</source>
        <translation>Associate the file extension %1 with the program %2?<byte value="xd"/>The program&apos;s desktop entry (quorvel.desktop), the %1 file type and the program&apos;s choice for it (mimeapps.list) will be written for the current user; no administrator rights are needed.</translation>
    </message>
</context>
<context>
    <name>TFrame1</name>
    <message>
        <source>Анализатор</source>
        <translation>Analyser</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>TOKBottomDlg</name>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Больше не показывать это предупреждение</source>
        <translation>Don&apos;t show this warning again</translation>
    </message>
    <message>
        <source>Внимание! Файл карты не найден, защищен или </source>
        <translation>Attention! The map file was not found, is protected </translation>
    </message>
    <message>
        <source>имеет неверный формат. Анализатор читает </source>
        <translation>or has a wrong format. The analyser reads </translation>
    </message>
    <message>
        <source>дополнительную информацию прямо из карты.</source>
        <translation>additional information directly from the map.</translation>
    </message>
    <message>
        <source>Это необходимо только лишь для карт, где есть </source>
        <translation>This is needed only for maps that have </translation>
    </message>
    <message>
        <source>измененные (или новые) юниты, предметы и др.</source>
        <translation>changed (or new) units, items and so on.</translation>
    </message>
    <message>
        <source>Например, подобное свойство очень удобно для </source>
        <translation>For example, this is very useful for </translation>
    </message>
    <message>
        <source>Dota реплеев. В данном случае, программе не удалось </source>
        <translation>Dota replays. In this case the program could not </translation>
    </message>
    <message>
        <source>произвести чтение данных из файла карты. Если у Вас </source>
        <translation>read the data from the map file. If you have </translation>
    </message>
    <message>
        <source>установлен WarCraft - скачайте данную карту в </source>
        <translation>WarCraft installed, download this map into </translation>
    </message>
    <message>
        <source>соответствующую папку. Если не установлен - карту </source>
        <translation>the matching folder. If it is not installed, the map </translation>
    </message>
    <message>
        <source>можно скопировать в папку ParserData\Maps, которая </source>
        <translation>can be copied into the folder ParserData/Maps, which </translation>
    </message>
    <message>
        <source>находится в папке анализатора.</source>
        <translation>is in the analyser&apos;s folder.</translation>
    </message>
    <message>
        <source>Важно! Структура каталогов должна быть соблюдена. т.е. </source>
        <translation>Important! The folder structure must be kept, i.e. </translation>
    </message>
    <message>
        <source>если реплей сыгран на карте Maps\Dowloads\Midnight3.w3x,</source>
        <translation>if the replay was played on the map Maps/Dowloads/Midnight3.w3x,</translation>
    </message>
    <message>
        <source>то нужно поместить карту именно в папку </source>
        <translation>the map must be put exactly into the folder </translation>
    </message>
    <message>
        <source>&lt;папка анализатора&gt;\ParserData\Maps\Dowloads.</source>
        <translation>&lt;analyser folder&gt;/ParserData/Maps/Dowloads.</translation>
    </message>
    <message>
        <source>Имя каталога отображается на вкладке &quot;Общее&quot;</source>
        <translation>The folder name is shown on the tab &quot;General&quot;</translation>
    </message>
    <message>
        <source>(Общая информация - Карта)</source>
        <translation>(General information - Map)</translation>
    </message>
</context>
<context>
    <name>TRepCollect</name>
    <message>
        <source>Коллекция реплеев</source>
        <translation>Replay collection</translation>
    </message>
    <message>
        <source>Коллекция</source>
        <translation>Collection</translation>
    </message>
    <message>
        <source>Обновить список</source>
        <translation>Refresh list</translation>
    </message>
    <message>
        <source>Поиск реплея в коллекции</source>
        <translation>Find a replay in the collection</translation>
    </message>
    <message>
        <source>Вид списка</source>
        <translation>List view</translation>
    </message>
    <message>
        <source>Добавить файлы в коллекцию</source>
        <translation>Add files to the collection</translation>
    </message>
    <message>
        <source>Открыть в анализаторе</source>
        <translation>Open in the analyser</translation>
    </message>
    <message>
        <source>Открыть в WarCraft</source>
        <translation>Open in WarCraft</translation>
    </message>
    <message>
        <source>Перейти к файлу</source>
        <translation>Go to file</translation>
    </message>
    <message>
        <source>Оценить</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Удалить из базы</source>
        <translation>Remove from the database</translation>
    </message>
    <message>
        <source>Подробный</source>
        <translation>Detailed</translation>
    </message>
    <message>
        <source>Средний</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Минимальный</source>
        <translation>Minimal</translation>
    </message>
</context>
<context>
    <name>TextReport</name>
    <message>
        <source>Не найден файл шаблона</source>
        <translation>Template file not found</translation>
    </message>
    <message>
        <source>Карточка игры (текст)</source>
        <translation>Game card (text)</translation>
    </message>
    <message>
        <source>Сообщение для форума (BBCode)</source>
        <translation>Forum post (BBCode)</translation>
    </message>
</context>
<context>
    <name>ToolsPage</name>
    <message>
        <source>Активно</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Удалять в корзину</source>
        <translation>Move to the trash</translation>
    </message>
    <message>
        <source>Чистка реплеев</source>
        <translation>Replay cleanup</translation>
    </message>
    <message>
        <source>Чистить через:</source>
        <translation>Clean up after:</translation>
    </message>
    <message>
        <source>дней</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Автосохранение</source>
        <translation>Autosave</translation>
    </message>
    <message>
        <source>Сортировка:</source>
        <translation>Sorting:</translation>
    </message>
</context>
<context>
    <name>ViewPage</name>
    <message>
        <source>Использовать Skin</source>
        <translation>Use skin</translation>
    </message>
    <message>
        <source>Отображать подсказки в окне выбора реплея</source>
        <translation>Show hints in the replay chooser</translation>
    </message>
    <message>
        <source>Skin:</source>
        <translation>Skin:</translation>
    </message>
    <message>
        <source>Язык меняется при следующем запуске программы.</source>
        <translation>The language changes the next time the program starts.</translation>
    </message>
</context>
</TS>
