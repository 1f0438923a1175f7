// SPDX-License-Identifier: MIT
// The main window: the schematic, the seven inputs, the seven results, the
// hint bar and the menu, with the handlers of every command.
//
// The window, its controls and its handlers keep the names they were
// designed with, which the help, the tests and the object names speak of:
//   Quimbrell_Image1Click        Calculate (F9, "Рассчитать!", and a click on
//                                the schematic, Quimbrell_Image1)
//   Edit1Change                  any of the seven fields Edit1..Edit7 changed:
//                                the results no longer belong to the texts and
//                                are hidden (the invalidation)
//   Menu_Filter_analysisClick    the analysis window (F7)
//   Menu_SaveClick               Save the report (Ctrl+S)
//   Menu_ExitClick               Exit (Ctrl+Q)
//   Menu_ClearingClick           clear the fields (Delete)
//   Menu_One_cascadeClick, Menu_Two_cascadeClick, Menu_Three_cascadesClick
//                                the one-, two- and three-link examples (F4-F6)
//   Menu_File_of_the_informationClick  the help (F1)
//   Menu_To_visit_a_siteClick, Menu_To_visit_a_forumClick  the web site (F2),
//                                the forum (F3)
//   Menu_About_the_programClick  About (Ctrl+F1)
// Edit1..Edit7 are the input fields in screen order, Label1..Label7 the
// result values (Label7, the link smoothing, is shown third: Screen_order),
// Quimbrell_Shape1 and Quimbrell_Shape4 the rounded frames, Quimbrell_GroupBox1
// and 2 the input and result groups.
#pragma once

#include "app/save_command.h"
#include "core/calculation.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>
#include <span>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;

namespace quimbrell {
class Analysis_window_loader;
class Picture_box;
class Platform;
class Rounded_shape;
}  // namespace quimbrell

class TQuimbrell : public QMainWindow {
    Q_OBJECT
public:
    explicit TQuimbrell(quimbrell::Platform& platform, QWidget* parent = nullptr);
    ~TQuimbrell() override;

    // Command handlers.
    void Quimbrell_Image1Click();
    void Menu_Filter_analysisClick();
    void Menu_SaveClick();
    void Menu_ExitClick();
    void Menu_ClearingClick();
    void Menu_One_cascadeClick();
    void Menu_Two_cascadeClick();
    void Menu_Three_cascadesClick();
    void Menu_File_of_the_informationClick();
    void Menu_To_visit_a_siteClick();
    void Menu_To_visit_a_forumClick();
    void Menu_About_the_programClick();
    void Edit1Change();

    // Hides the results and the result frame and sets the result texts to "0".
    void Reset_results();
    // Writes the seven result texts into their value labels, then shows them and the frame.
    void Show_results(const quimbrell::Label_texts& texts);

protected:
    bool event(QEvent* event) override;

private:
    // Building the window (Unit_Quimbrell_layout.cpp).
    void Build_controls();
    void Build_input_rows();
    void Build_result_rows();
    void Build_menu();
    void Bind_events();
    void Load_menu_pictures();

    // The rows of the menu: each builds its item, binds its handler, lends
    // its key to the input fields and gets its picture.
    struct Submenu;
    struct Command;
    static std::span<const Submenu> Submenus();
    static std::span<const Command> Commands();

    void Field_text_changed(std::size_t field, const QString& text);
    void Load_example(quimbrell::Example example);
    quimbrell::Decimal_separator Separator() const;
    std::array<QString, 7> Field_texts() const;
    std::array<QString, 7> Result_texts() const;

    quimbrell::Platform& platform_;
    quimbrell::Save_command save_command_;
    std::unique_ptr<quimbrell::Analysis_window_loader> analysis_window_;
    bool pictures_scheduled_ = false;

    QWidget* surface_ = nullptr;
    quimbrell::Rounded_shape* Quimbrell_Shape1 = nullptr;
    quimbrell::Rounded_shape* Quimbrell_Shape4 = nullptr;
    quimbrell::Picture_box* Quimbrell_Image1 = nullptr;
    QStatusBar* Quimbrell_StatusBar1 = nullptr;
    QGroupBox* Quimbrell_GroupBox1 = nullptr;
    QGroupBox* Quimbrell_GroupBox2 = nullptr;
    std::array<QLineEdit*, 7> edits_{};       // Edit1..Edit7
    std::array<QLabel*, 7> value_labels_{};   // Label1..Label7
    std::array<QString, 7> known_texts_;      // the field texts Edit1Change last saw

    QMenu* Menu_Calculation = nullptr;
    QMenu* Menu_Options = nullptr;
    QMenu* Menu_Examples = nullptr;
    QMenu* Menu_Information = nullptr;
    QAction* Menu_Calculate = nullptr;
    QAction* Menu_Filter_analysis = nullptr;
    QAction* Menu_Save = nullptr;
    QAction* Menu_Exit = nullptr;
    QAction* Menu_Clearing = nullptr;
    QAction* Menu_One_cascade = nullptr;
    QAction* Menu_Two_cascade = nullptr;
    QAction* Menu_Three_cascades = nullptr;
    QAction* Menu_File_of_the_information = nullptr;
    QAction* Menu_To_visit_a_site = nullptr;
    QAction* Menu_To_visit_a_forum = nullptr;
    QAction* Menu_About_the_program = nullptr;
};
