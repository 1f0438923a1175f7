// SPDX-License-Identifier: MIT
#include "analysis_window/run_panel.h"

#include "analysis_window/tab_parts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quimbrell::analysis_window {

// Builds the fixed options first, then "--", then the seven field texts in the array's order. A
// text such as "-5" therefore reaches the program as an input after "--" and is never taken as an
// option.
QStringList Answer_arguments(const std::array<QString, 7>& field_texts) {
    QStringList arguments{
        QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--waveforms"),
        QStringLiteral("--max-points"), QString::number(Received_points), QStringLiteral("--progress"),
        QStringLiteral("--"),  // a text such as "-5" is an input, not an option
    };
    for (const QString& text : field_texts) arguments << text;
    return arguments;
}

// The label, bar and button are children of `parent` so the tab can lay them out, while the run is
// a child of the panel. The closing Set_running(false) hides the bar and button; no slot can be
// connected to Running_changed yet.
Run_panel::Run_panel(QWidget* parent, Names names, const QString& idle_text)
    : QObject(parent),
      idle_text_(idle_text),
      status_(new QLabel(idle_text, parent)),
      progress_(new QProgressBar(parent)),
      cancel_(Hinted(new QPushButton(QStringLiteral("О&тмена"), parent), names.cancel,
                     QStringLiteral("Остановить моделирование"))),
      run_(new Simulation_run(this)) {
    status_->setObjectName(QString::fromLatin1(names.status));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progress_->setObjectName(QString::fromLatin1(names.progress));
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(240);

    // Cancel() disables the button at once, and the "останавливается" status stays until the run
    // reports Cancelled (or ends another way).
    connect(cancel_, &QPushButton::clicked, this, [this] {
        Cancel();
        Show_status(QStringLiteral("Моделирование останавливается..."));
    });
    connect(run_, &Simulation_run::Progress, progress_, &QProgressBar::setValue);
    // Connected before the tab's own: the controls are free again when the tab shows the result.
    connect(run_, &Simulation_run::Finished, this, [this] { Set_running(false); });
    connect(run_, &Simulation_run::Answered, this, [this] { Set_running(false); });
    // A failure is shown red. While an earlier result is still shown, its title is added so the
    // user knows what they are looking at.
    connect(run_, &Simulation_run::Failed, this, [this](const QString& message) {
        Set_running(false);
        Show_status(shown_title_.isEmpty()
                        ? message
                        : QStringLiteral("%1\nПоказан прежний результат: %2").arg(message, shown_title_),
                    true);
    });
    // A cancellation is not a failure, so the status keeps the normal colour.
    connect(run_, &Simulation_run::Cancelled, this, [this] {
        Set_running(false);
        Show_status(shown_title_.isEmpty()
                        ? QStringLiteral("Моделирование отменено.")
                        : QStringLiteral("Моделирование отменено. Показан прежний результат: %1").arg(shown_title_));
    });
    Set_running(false);
}

void Run_panel::Start(const QString& program, const QStringList& arguments, const QString& title,
                      Simulation_run::Answer_reader reader) {
    // A second Start while a run goes on is ignored, and run_title_ keeps naming the running one.
    if (run_->Running()) return;
    run_title_ = title;
    // The result shown stays until the new one comes: "Отмена" keeps it.
    Set_running(true);
    Show_status(QStringLiteral("Моделирование: %1").arg(title));
    run_->Start(program, arguments, std::move(reader));
}

// Disabling the button makes repeated clicks harmless. It stays visible until Set_running(false)
// runs on the run's end signal.
void Run_panel::Cancel() {
    if (!run_->Running()) return;
    run_->Cancel();
    cancel_->setEnabled(false);
}

// From now on, a failed or cancelled run names this result as the one still shown.
void Run_panel::Result_shown(const QString& status) {
    shown_title_ = run_title_;
    Show_status(status);
}

void Run_panel::Forget_result() {
    shown_title_.clear();
    // While a run goes on, its "Моделирование: …" status is left in place.
    if (!run_->Running()) Show_status(idle_text_);
}

void Run_panel::Show_status(const QString& text, bool failure) {
    status_->setText(text);
    status_->setStyleSheet(failure ? QStringLiteral("color: #b00000;") : QString());
}

void Run_panel::Set_running(bool running) {
    // The bar is reset on every change, so the next run starts from an empty bar.
    progress_->setValue(0);
    progress_->setVisible(running);
    cancel_->setVisible(running);
    cancel_->setEnabled(running);
    emit Running_changed(running);
}

}  // namespace quimbrell::analysis_window
