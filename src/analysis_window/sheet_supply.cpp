// SPDX-License-Identifier: MIT
#include "analysis_window/sheet_supply.h"

#include "analysis_window/run_panel.h"
#include "analysis_window/simulation_run.h"
#include "analysis_window/supply_texts.h"
#include "supply/diode_model.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <memory>
#include <string_view>

namespace quimbrell::analysis_window {

namespace {

// A supply the tab simulates takes well under a few seconds; a sheet is
// never left waiting on a child that hangs.
constexpr int Time_allowed_ms = 300'000;
// The progress dialog shows only when the simulation lasts this long.
constexpr int Dialog_after_ms = 400;

}  // namespace

// Walks the known options in Members() order and keeps those with a non-empty text. When
// "diode-model" is given, "diode" is dropped, so the child never gets both.
Setting_pairs Simulated_supply_settings(const Setting_pairs& settings) {
    const bool model_given = !Setting_text(settings, "diode-model").isEmpty();
    Setting_pairs simulated;
    for (const auto& [name, member] : supply_settings_detail::Members())
        if (const QString text = Setting_text(settings, name);
            !text.isEmpty() && !(model_given && name == std::string_view("diode")))
            simulated.emplace_back(QString::fromLatin1(name), text);
    return simulated;
}

QStringList Sheet_supply_arguments(const Sheet_request& r) {
    // The separator and "--supply" come first, then each kept setting as "--name text".
    QStringList arguments{QStringLiteral("--decimal-separator"), r.decimal_separator, QStringLiteral("--supply")};
    // The pairs are named by the options.
    for (const auto& [key, text] : Simulated_supply_settings(r.supply_settings))
        arguments << QStringLiteral("--") + key << text;
    // The analysis options that the supply's simulation takes.
    for (const char* name : {"series", "choke-resistance", "esr", "variant"})
        if (const QString text = Setting_text(r.analysis_settings, name); !text.isEmpty())
            arguments << QStringLiteral("--") + QLatin1String(name) << text;
    // Answer_arguments goes last, so its "--" ends the options and only the field texts follow.
    return arguments << Answer_arguments(r.field_texts);
}

// A bad diode model is caught here and worded in Russian before any child starts. Otherwise the
// run is waited for in a local event loop until Answered, Failed or Cancelled sets `ended`.
std::variant<Supply_answer, QString> Simulate_sheet_supply(const QString& program, const Sheet_request& request,
                                                           QWidget* progress_owner) {
    // A diode model is told in Russian, as the tab tells it.
    if (const QString text = Setting_text(request.supply_settings, "diode-model"); !text.isEmpty()) {
        const auto model = supply::Check_diode_model(text.toStdString(),
                                                     Decimal_separator(request.decimal_separator.toStdString()));
        if (const auto* fault = std::get_if<supply::Diode_model_fault>(&model))
            return QStringLiteral("Моделирование не выполнено. ") + Diode_model_fault_text(*fault);
    }
    Simulation_run run;
    std::optional<Supply_answer> answer;
    std::optional<QString> failure;
    bool ended = false;
    // The answer itself is already stored by the reader passed to Start, so this only ends the
    // wait.
    QObject::connect(&run, &Simulation_run::Answered, [&] { ended = true; });
    QObject::connect(&run, &Simulation_run::Failed, [&](const QString& message) {
        failure = message;
        ended = true;
    });
    // An earlier message is kept. The time limit sets its own text before cancelling, so a timeout
    // is reported as such, not as a plain cancellation.
    QObject::connect(&run, &Simulation_run::Cancelled, [&] {
        if (!failure) failure = QStringLiteral("Моделирование источника отменено.");
        ended = true;
    });

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        // With 300'000 ms the message says 5 minutes.
        failure = QStringLiteral("Моделирование источника не закончилось за %1 мин.").arg(Time_allowed_ms / 60'000);
        run.Cancel();
    });
    std::unique_ptr<QProgressDialog> dialog;
    // Without an owner there is no dialog and no Отмена; only the time limit can stop a run that
    // does not end.
    if (progress_owner) {
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("Моделирование источника для листа расчёта…"),
                                                   QStringLiteral("Отмена"), 0, 100, progress_owner);
        dialog->setObjectName(QStringLiteral("Sheet_supply_progress"));
        dialog->setWindowTitle(QStringLiteral("Лист расчёта"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(Dialog_after_ms);
        // Without these, reaching 100 would close or reset the dialog while the run may still be
        // finishing.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
        QObject::connect(&run, &Simulation_run::Progress, dialog.get(), &QProgressDialog::setValue);
        // The dialog's Отмена cancels the run. Its Cancelled signal then gives the "отменено"
        // message.
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &run, &Simulation_run::Cancel);
    }

    // The reader keeps the parsed answer and returns whether the JSON could be read as a supply
    // answer.
    run.Start(program, Sheet_supply_arguments(request), [&](const QByteArray& json) {
        answer = Read_supply_answer(json);
        return answer.has_value();
    });
    limit.start(Time_allowed_ms);
    // Until the dialog shows, the user's input waits: nothing may change
    // under the sheet being made.
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        (dialog && dialog->isVisible() ? QEventLoop::AllEvents
                                                                       : QEventLoop::ExcludeUserInputEvents));
    // A read answer counts only without a failure, e.g. an answer followed by a timeout message
    // yields the message.
    if (answer && !failure) return *answer;
    // The wait ended with neither an answer nor a message, so a general line is returned.
    return failure.value_or(QStringLiteral("Моделирование источника не выполнено."));
}

}  // namespace quimbrell::analysis_window
