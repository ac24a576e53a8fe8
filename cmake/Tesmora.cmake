# Helpers that declare the project's libraries, their translations and their tests.

# tt_add_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# One static library per source folder; its headers are included as "<folder>/<file>.h".
# A library that links Qt Widgets gets the views' precompiled headers, any other
# the logic's.
function(tt_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(Qt6::Widgets IN_LIST ARG_PUBLIC_DEPS OR Qt6::Widgets IN_LIST ARG_PRIVATE_DEPS)
    tt_pch(${name} vues)
  else()
    tt_pch(${name} logique)
  endif()
endfunction()

# tt_add_translations(<target> <basename> [<basename> ...])
# Compiles <folder>/translations/<basename>_en.ts and _es.ts into :/i18n/<basename>_<lang>.qm.
# French is the source language: it needs no file. A library may keep several
# basenames (one per area) so that separate changes do not touch the same file;
# call this once per target, with every basename.
function(tt_add_translations target)
  set(ts_files)
  foreach(base IN LISTS ARGN)
    list(APPEND ts_files
      ${CMAKE_CURRENT_SOURCE_DIR}/translations/${base}_en.ts
      ${CMAKE_CURRENT_SOURCE_DIR}/translations/${base}_es.ts)
  endforeach()
  set_source_files_properties(${ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  qt_add_lrelease(${target} TS_FILES ${ts_files} QM_FILES_OUTPUT_VARIABLE qm_files OPTIONS -silent)
  qt_add_resources(${target} "${target}_i18n" PREFIX "/i18n" BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n FILES ${qm_files})
endfunction()

# tt_add_resources(<name> <outputs>...)
# A target that lays out part of what the application carries (in TT_RESOURCES_DIR).
# Every such target is registered, and tt_carry_resources makes the application
# depend on all of them, so that building the application's target alone lays out
# everything it carries. The test "resources" checks the build graph for a target
# or a file laid out some other way.
function(tt_add_resources name)
  add_custom_target(${name} ALL DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TT_RESOURCE_TARGETS ${name})
endfunction()

# tt_carry_resources(<target>)
# The target depends on every target made by tt_add_resources. Called once every
# folder is read, so that it sees the resources declared anywhere.
function(tt_carry_resources target)
  get_property(resources GLOBAL PROPERTY TT_RESOURCE_TARGETS)
  if(resources)
    add_dependencies(${target} ${resources})
  endif()
endfunction()

# The test programs' own files are compiled with light optimisation (-Og): their
# long test bodies cost much to optimise and run little; the libraries and the
# fixtures they call keep the build's optimisation. Debug builds keep -O0.
set(TT_OPTIONS_TESTS $<$<NOT:$<CONFIG:Debug>>:-Og>)

# tt_add_gtest(<name> SOURCES ... DEPS ...)
# A test binary linked with the shared test main; each test case is its own CTest test.
function(tt_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tt_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${TT_OPTIONS_TESTS})
  tt_pch(${name} tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One variable only: discovery before the test (CMake 3.25) splits a list value
    # into separate properties. The test main makes the platform offscreen itself.
    PROPERTIES ENVIRONMENT "TT_SHARED_DIR=${PROJECT_SOURCE_DIR}/../shared"
               TIMEOUT 120)
endfunction()

# Precompiled headers. Three sets, each compiled once by a target of its own (its
# donor) and reused by every target of its kind, so that the standard library, Qt
# and GoogleTest are parsed a few times per build instead of once per file.
#   logique: the standard library, QtCore and the QtGui values the platform's
#            interfaces carry (images, colours; every library links QtGui through
#            the platform), for every library without widgets, the fixtures and
#            the benchmarks;
#   vues:    the same and the widgets of QtGui and QtWidgets, for the libraries and
#            programs that draw;
#   tests:   the same as logique and GoogleTest, for the test programs.
# The compiler takes a precompiled header only where the donor's flags hold: the
# same options, and no macro the user lacks. So a donor links only what every
# user of its set links (QtGui, Qt Widgets, QtGui and GoogleTest), never a
# module that defines a macro of its own (Qt Test defines the test's folder), and
# the test programs' donor takes their options (tt_add_gtest).
# A file must still include what it uses: -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# builds without them.
set(TT_PCH_LOGIQUE
  <algorithm> <array> <atomic> <chrono> <cmath> <concepts> <condition_variable>
  <cstring> <exception> <functional> <limits> <memory> <mutex> <optional> <set>
  <shared_mutex> <thread> <type_traits> <unordered_map> <utility> <variant> <vector>
  <QByteArray> <QByteArrayView> <QCoreApplication> <QDateTime> <QDir> <QDirIterator>
  <QElapsedTimer> <QFile> <QFileInfo> <QFuture> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QList> <QLocale> <QMap> <QMetaType> <QMutex> <QObject> <QPair>
  <QPointF> <QPointer> <QRecursiveMutex> <QRectF> <QRegularExpression> <QSaveFile>
  <QSet> <QSizeF> <QString> <QStringDecoder> <QStringList> <QThread> <QThreadPool>
  <QTimer> <QUrl> <QUuid> <QVariant> <QVariantMap>
  <QColor> <QImage>)
set(TT_PCH_VUES ${TT_PCH_LOGIQUE}
  <QAbstractButton> <QAbstractItemView> <QAbstractListModel> <QApplication>
  <QCheckBox> <QDialog> <QFont> <QFontMetricsF> <QFrame> <QGuiApplication>
  <QHBoxLayout> <QIcon> <QLabel> <QLineEdit> <QListView> <QMenu> <QMouseEvent>
  <QPainter> <QPainterPath> <QPixmap> <QPushButton> <QScreen> <QScrollBar>
  <QStyledItemDelegate> <QToolButton> <QVBoxLayout> <QWidget>)
set(TT_PCH_TESTS ${TT_PCH_LOGIQUE} <QTemporaryDir> <gtest/gtest.h>)

# tt_pch_donneur(<logique|vues|tests> <libraries>...)
# The target tt_pch_<set> that compiles the set, linked with those libraries only.
function(tt_pch_donneur set)
  string(TOUPPER "${set}" SET)
  # An empty file of its own: the compiler makes the header beside it.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tt_pch_${set}.cpp CONTENT "// Nothing: the precompiled headers only.\n")
  add_library(tt_pch_${set} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/tt_pch_${set}.cpp)
  target_link_libraries(tt_pch_${set} PRIVATE ${ARGN})
  if(set STREQUAL "tests")
    target_compile_options(tt_pch_${set} PRIVATE ${TT_OPTIONS_TESTS})
  endif()
  target_precompile_headers(tt_pch_${set} PRIVATE ${TT_PCH_${SET}})
endfunction()

# tt_pch(<target> logique|vues|tests)
# Gives the target the precompiled headers of its set, compiled by its donor.
function(tt_pch target set)
  if(NOT TARGET tt_pch_${set})
    message(FATAL_ERROR "tt_pch: no donor tt_pch_${set}; see tt_pch_donneur")
  endif()
  target_precompile_headers(${target} REUSE_FROM tt_pch_${set})
endfunction()
