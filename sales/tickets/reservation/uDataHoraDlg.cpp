/*
 * Joins a date edit and a time edit into one value of whole minutes and holds the dialog open on
 * OK while that value is outside its bounds. The caller sets the bounds and starting values before
 * showing it and reads DataHora after OK. The bounds test is a free function that takes plain
 * values, so it works without a window. FormCloseQuery ties them together: base checks, then
 * bounds, then OnConfirmar.
 */
#include "uDataHoraDlg.h"

#include "Formats.h"
#include "KyComCtrls.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uLayoutPagina.h"

#include <QDateTime>
#include <QTimeZone>

namespace data_hora_dlg {

// Both sides of a comparison are read as UTC, so a daylight saving change in the local zone can
// neither shift a value nor make it invalid.
qint64 msDataHora(TDateTime t)
{
    return QDateTime(t.toQDate(), t.toQTime(), QTimeZone::utc()).toMSecsSinceEpoch();
}

QString limite(TDateTime t)
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), t);
}

} // namespace data_hora_dlg

using namespace data_hora_dlg;

// The message shows the bound without its seconds: with a minimum of 10:30:20, a value of 10:30:00
// is 20,000 ms short and is refused as earlier than "10:30". A value equal to a bound passes.
QString ForaDosLimitesDataHora(TDateTime Valor, TDateTime MinDataHora, TDateTime MaxDataHora)
{
    if (!MinDataHora.isZero() && msDataHora(Valor) < msDataHora(MinDataHora))
        return Format(QStringLiteral("A data e hora não pode ser anterior a %s."), {limite(MinDataHora)});
    if (!MaxDataHora.isZero() && msDataHora(Valor) > msDataHora(MaxDataHora))
        return Format(QStringLiteral("A data e hora não pode ser posterior a %s."), {limite(MaxDataHora)});
    return QString();
}

TFDataHoraDlg::TFDataHoraDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FDataHoraDlg"));
    setWindowTitle(QStringLiteral("Data e hora"));
    resize(360, 230);
    pagMestre->setTitle(QStringLiteral("Data e hora"));
    pagMestre->setSubtitle(QStringLiteral("Informa a data e hora e clique confirme."));

    MontarControles(pagMestre,
                    {
                        {.Kind = ckDateTimePicker, .Name = "edtData", .Caption = "Data", .Width = 12, .Into = &edtData},
                        {.Kind = ckEdit,
                         .Name = "edtHora",
                         .Caption = "Hora",
                         .Width = 7,
                         .Beside = true,
                         .DataType = dtShortTime,
                         .Into = &edtHora},
                    })
        ->setObjectName(QStringLiteral("pnlDataHora"));
    setActiveControl(edtData);
}

void TFDataHoraDlg::setData(TDateTime Data)
{
    edtData->setDate(Data.datePart());
}

void TFDataHoraDlg::setHora(TDateTime Hora)
{
    edtHora->setAsTime(Hora.timePart());
}

// An empty time edit counts as midnight. Seconds are dropped, so 14:05:59 in the edit gives
// 14:05:00.
TDateTime TFDataHoraDlg::DataHora() const
{
    const TDateTime hora = edtHora->IsNull() ? TDateTime() : edtHora->AsTime();
    const TDateTime::Parts d = edtData->Date().decode();
    const TDateTime::Parts h = hora.decode();
    return TDateTime::fromDateTime(d.year, d.month, d.day, h.hour, h.minute);
}

void TFDataHoraDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // Cancelling, or a refusal by the base class, leaves before the bounds are read, so a value
    // out of range never blocks a cancel.
    if (!CanClose || ModalResult() != mrOk)
        return;
    const QString recusa = ForaDosLimitesDataHora(DataHora(), MinDataHora, MaxDataHora);
    if (!recusa.isEmpty())
        RaiseControlError(edtData, recusa);
    if (OnConfirmar)
        OnConfirmar(this);
}
