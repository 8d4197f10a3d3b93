<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ActionStripModel</name>
    <message>
        <source>Минуты:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Секунды:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionStripView</name>
    <message>
        <source>Выделенная ячейка</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ApmGraphView</name>
    <message>
        <source>Масштаб оси времени (сек)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выбор игроков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выбрать игроков, для которых будет строится график.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Исходный размер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить график в формате BMP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>График APM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время (мин.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить график:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CollectionCommentPanel</name>
    <message>
        <source>Принять</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CollectionFilterPanel</name>
    <message>
        <source>Критерии фильтрации  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Раса игрока:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Оценка:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Принять</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CollectionImportWidget</name>
    <message>
        <source>Добавить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Путь к локальной папке для поиска</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CollectionPage</name>
    <message>
        <source>Использовать коллекцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Автоматически добавлять реплеи в коллекцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить коллецию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить все записи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обновить коллекцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Управление коллекцией</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Коллекция включена. Для активации необходимо перезапустить программу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>База очищена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить все реплеи в базе данных?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все записи удалены!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FavouritesPanel</name>
    <message>
        <source>Избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить новый реплей</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить реплей из списка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Анализировать реплей</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новый список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить несуществующие реплеи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Загрузить список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть &quot;Избранное&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить список:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось загрузить список:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileBrowser</name>
    <message>
        <source>Обновить список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обновить список файлов (F5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Перейти к папке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Перейти к папке (Ctrl+D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти файл (Ctrl+F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть Избранное (F2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить в избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить файл в Избранное (Ctrl+F2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать файл  (Ctrl+C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вырезать файл (Ctrl+X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вставить файл (Ctrl+V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить файл (Delete)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Создать новую папку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запуск</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить в коллекцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отправить в архив</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Информацию в файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Создать карточку игры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Папка программы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Моя папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сортировать все реплеи в папке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Список дисков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Быстрый просмотр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Режим быстрого просмотра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Быстрый поиск</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Введите имя новой папки.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Создать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Список доступных шаблонов:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileGridModel</name>
    <message>
        <source>Имя файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Размер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дата изменения</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderSortMenu</name>
    <message>
        <source>Сортировать все реплеи в папке</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralPage</name>
    <message>
        <source>Папка для реплеев:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Папка для сортировки:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Моя папка:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Автосохранение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Быстрый просмотр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вести лог</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Использовать только внутренние mpq</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Анализировать реплеи по одному клику</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ассоциировать с расширением w3g </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Другое</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Режимы работы</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GraphPage</name>
    <message>
        <source>Применить для всех</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Базовые настройки (сохраняются)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Толщина линий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Стиль линий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найстройки текущего графика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Список игроков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LineListView</name>
    <message>
        <source>Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenuBar</name>
    <message>
        <source>Папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Создать новую папку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обновить список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Инструменты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Коллекция реплеев</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проводник</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скачать реплеи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Статистика отметок на карте</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Режим быстрого просмотра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Как помочь проекту?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обратная связь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сайт программы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сообщить об ошибке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MassRenameModel</name>
    <message>
        <source>исходное имя</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>новое имя</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MassRenamePage</name>
    <message>
        <source>Список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить из списка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изменить имя</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Принять</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>поиск...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayersTreeView</name>
    <message>
        <source>Развернуть все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Свернуть все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вид: только текст</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Программа уже запущена!</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Не удалось ассоциировать расширение .w3g с программой Quorvel.<byte value="xd"/></source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы реплеев .w3g открываются программой Quorvel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не найдена папка пользователя.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Путь к программе нельзя записать в ярлык: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось создать папку </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось прочитать файл </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать файл </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenamePage</name>
    <message>
        <source>целиком (Human)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 буквы (Hum)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 буква (H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаблон для переименовывания</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разделитель союзников</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разделитель противников</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отображение расы</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchPanel</name>
    <message>
        <source>Где ищем:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Текст для поиска</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подкаталоги</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>введите сочетание символов, &lt;br&gt;которое должно присутствовать в названии реплея&lt;br&gt;расширение реплея (w3g) вводить не нужно, оно добавляется автоматически&lt;br&gt;Получаемая маска: *(текст)*.w3g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Что ищем:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строка поиска пуста!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchResultModel</name>
    <message>
        <source>*Кликни сюда для перехода к файлу*</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleRenamePanel</name>
    <message>
        <source>Принять</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Применить изменения в шаблоне</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаблон:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новое имя:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCatchMapClick</name>
    <message>
        <source>Статистика отметок на миникарте</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Общая информация</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Карта: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сортировка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск игрока</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>По умолчанию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вернуть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Общие</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вид</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Инструменты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переименование</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настройка графика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Коллекция</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вы уверены, что хотите установить все настройки в исходное состояние?<byte value="xd"/>После этой операции необходимо перезагрузить программу!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ассоциировать расширение файлов </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> с программой </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>?<byte value="xd"/>Данная операция требует, чтобы у пользователя были права на изменение системного реестра.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFrame1</name>
    <message>
        <source>Анализатор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOKBottomDlg</name>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Больше не показывать это предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRepCollect</name>
    <message>
        <source>Коллекция реплеев</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Коллекция</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обновить список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск реплея в коллекции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вид списка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить файлы в коллекцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть в анализаторе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть в WarCraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Перейти к файлу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Оценить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить из базы</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolsPage</name>
    <message>
        <source>Активно</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалять в корзину</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>удалять файлы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сортировать по дате файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сортировать по текущей дате</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сортировать по кол-ву игроков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по расе 1 игрока</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по расе 2 игрока</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по создателю карты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по расам</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по имени карты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по версии WarCraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не сортировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по дате файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по текущей дате</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по кол-ву игроков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чистка реплеев</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чистить через:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дней</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Действие</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Автосохранение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сортировка:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewPage</name>
    <message>
        <source>Использовать Skin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отображать подсказки в окне выбора реплея</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skin:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
