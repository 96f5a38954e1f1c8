/*
 * Searches View_Viagem for a trip within a limited range of departure dates and copies the chosen
 * row into a TViagem. Two functions open the dialog: LocalizarViagem starts from what the record
 * already holds and accepts an extra condition, while LocalizarViagemPorLinha starts from a given
 * line, direction and day. Both prefill the fields, run the dialog modally and, on mrOk, call
 * Preencher while the query is still alive. Localizar checks the fields and opens that query,
 * whose column names Preencher and the F5 shortcut rely on.
 */
#include "uLocalizarViagemDlg.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyMetadata.h"
#include "KyStdCtrls.h"
#include "KyDBGrid.h"
#include "KyZQuery.h"
#include "Principal.h"
#include "uCadViagem.h"
#include "uLayoutPagina.h"

#include <QComboBox>

#include <cmath>

namespace {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SPeriodoInvalido = QStringLiteral("Período inválido.");
const QString SPeriodoSuperior = QStringLiteral("O período não pode ser superior a %d dias.");
// Greatest difference between the two dates, not the number of days listed: since both ends are
// included, 30 allows 31 calendar days.
constexpr int kDiasPeriodo = 30;

} // namespace

TFLocalizarViagemDlg::TFLocalizarViagemDlg(QWidget* AOwner) : TFLocalizarDlg(AOwner)
{
    setObjectName(QStringLiteral("FLocalizarViagemDlg"));
    setWindowTitle(QStringLiteral("Localizar viagem"));
    pagMestre->setTitle(QStringLiteral("Localizar viagem"));
    // There are two times to search by: the schedule's own departure and, further down, the
    // departure recorded on the trip, which are separate columns of the view.
    Parametro("Horário", edtHorario_HoraSaida);
    Parametro("Sentido", cbxHorario_Sentido, true);
    Parametro("Hora saída", {.Name = "edtViagem_HoraSaida", .Into = &edtViagem_HoraSaida});
    Parametro("Data inicial", {.Name = "edtViagem_DataInicial",
                               .Default = TDateTime::today(),
                               .OnExit = [this](QObject*) { edtViagem_DataInicialExit(); },
                               .Into = &edtViagem_DataInicial});
    Parametro("Data final",
              {.Name = "edtViagem_DataFinal", .Default = TDateTime::today(), .Into = &edtViagem_DataFinal}, true);
    // F5 opens the trip registry on the row's trip, for a user who may open it from the menu.
    grdResultado->OnKeyDown = [this](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_F5)
            return;
        // The key is marked as consumed before the checks below, so F5 does nothing else in the
        // grid even when the registry cannot be opened.
        Key = 0;
        // The menu item stands for the user's permission: if it is absent, hidden or disabled, the
        // shortcut does nothing. The result must also be open and have a row, since its Viagem_Id
        // is read next.
        const QAction* item = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniCadViagem")) : nullptr;
        if (!item || !item->isVisible() || !item->isEnabled() || !qryResultado->Active() || qryResultado->IsEmpty())
            return;
        // Errors are reported here because Qt does not support exceptions passing out through its
        // event handling.
        try {
            TFBaseAssDB::ClassExibir<TFCadViagem>(
                QStringLiteral("Viagem.Id = ") + QString::number(qryResultado->FieldByName("Viagem_Id").AsInteger()));
        } catch (...) {
            HandleControlException();
        }
    };
}

// Keeps the range in order while the user types: with a final date of 03/05, leaving the initial
// date at 10/05 moves the final one to 10/05 too. A final date that is already later stays as it
// is, and a blank one is left for Localizar to fill.
void TFLocalizarViagemDlg::edtViagem_DataInicialExit()
{
    if (edtViagem_DataInicial->IsNull() || edtViagem_DataFinal->IsNull())
        return;
    if (edtViagem_DataFinal->AsDate() < edtViagem_DataInicial->AsDate())
        edtViagem_DataFinal->setAsDate(edtViagem_DataInicial->AsDate());
}

// Checks come in a fixed order: the initial date must be filled, a blank final date takes its
// value, then the order and the length of the range are tested. Each refusal puts the focus on the
// field at fault before raising.
void TFLocalizarViagemDlg::Localizar()
{
    edtLinha_Codigo->Validate();
    edtHorario_HoraSaida->Validate();
    edtViagem_HoraSaida->Validate();
    if (edtViagem_DataInicial->IsNull()) {
        edtViagem_DataInicial->setFocus();
        RaiseErrorFmt(SCampoEmBranco, {QStringLiteral("Data inicial")});
    }
    if (edtViagem_DataFinal->IsNull())
        edtViagem_DataFinal->setAsDate(edtViagem_DataInicial->AsDate());
    const TDateTime inicial = edtViagem_DataInicial->AsDate();
    const TDateTime final = edtViagem_DataFinal->AsDate();
    // Still needed after the exit handler, which reacts only to the initial date; the final date
    // can be changed to an earlier one afterwards.
    if (final < inicial) {
        edtViagem_DataFinal->setFocus();
        RaiseError(SPeriodoInvalido);
    }
    // Date values count days as floating point, so the difference is rounded to a whole number
    // before comparing. From 1 to 31 January gives 30 and passes; from 1 January to 1 February
    // gives 31 and is refused.
    if (std::lround(final.value() - inicial.value()) > kDiasPeriodo) {
        edtViagem_DataFinal->setFocus();
        RaiseErrorFmt(SPeriodoSuperior, {kDiasPeriodo});
    }
    // Line, direction and the two times are optional, each test being true when its parameter is
    // null. The date range has no such escape, so it always limits the search.
    const QString condicao = TKyMetadata::ComposeConditions(
        {QStringLiteral("(:Linha_Codigo IS NULL OR Linha_Codigo = :Linha_Codigo)"
                        " AND (:Sentido IS NULL OR Horario_Sentido = :Sentido)"
                        " AND (:HorarioSaida IS NULL OR Horario_HoraSaida = :HorarioSaida)"
                        " AND (:ViagemSaida IS NULL OR Viagem_HoraSaida = :ViagemSaida)"
                        " AND Viagem_DataSaida BETWEEN :DataInicial AND :DataFinal"),
         Filtro});
    // The explicit ftTime and ftDate give the parameters their type, which a null time could not
    // show by itself. Viagem_Id closes the ordering, so trips equal in line, direction, date and
    // time still come in a stable order.
    Abrir(
        QStringLiteral("SELECT Viagem_Id, Linha_Id, Linha_Codigo, Linha_Descricao, Linha_Tipo, Empresa_Id,"
                       " Empresa_Codigo, Empresa_Nome, Empresa_NomeUsual, Viagem_Descricao, Viagem_Intermediaria,"
                       " Horario_HoraSaida, Horario_Sentido, Viagem_DataSaida, Viagem_HoraSaida, Viagem_Tipo,"
                       " Viagem_VizoViagem, TipoVeiculo_Id, TipoVeiculo_CategoriaZVD, TipoVeiculo_DescEmpresa"
                       " FROM View_Viagem WHERE ")
            + condicao
            + QStringLiteral(" ORDER BY Linha_Codigo, Horario_Sentido, Viagem_DataSaida, Viagem_HoraSaida, Viagem_Id"),
        {{"Linha_Codigo", TextoOuNulo(edtLinha_Codigo->Text())},
         {"Sentido", TextoOuNulo(cbxHorario_Sentido->Text())},
         {"HorarioSaida", HoraOuNula(edtHorario_HoraSaida), ftTime},
         {"ViagemSaida", HoraOuNula(edtViagem_HoraSaida), ftTime},
         {"DataInicial", inicial, ftDate},
         {"DataFinal", final, ftDate}},
        {{"Linha_Codigo", "Linha", 6},
         {"Linha_Descricao", "Descrição da linha", 35},
         {"Viagem_Descricao", "Descrição da viagem", 35},
         {"Horario_HoraSaida", "Horário", 6, "hh:nn"},
         {"Viagem_DataSaida", "Data saída", 12},
         {"Viagem_HoraSaida", "Hora saída", 6, "hh:nn"},
         {"Viagem_Tipo", "Tipo", 10},
         {"Viagem_VizoViagem", "Nº vizo", 8}});
}

// Needs the query open on the chosen row. With Completo false, Descricao and Intermediaria keep
// what the caller had in the record; the other fields below are overwritten either way.
void TFLocalizarViagemDlg::Preencher(TViagem& Dados, bool Completo) const
{
    const auto s = [this](const char* c) { return qryResultado->FieldByName(c).AsString(); };
    const auto i = [this](const char* c) { return qryResultado->FieldByName(c).AsInteger(); };
    Dados.Id = i("Viagem_Id");
    Dados.DataSaida = qryResultado->FieldByName("Viagem_DataSaida").AsDateTime();
    Dados.HoraSaida = qryResultado->FieldByName("Viagem_HoraSaida").AsDateTime();
    if (Completo) {
        Dados.Descricao = s("Viagem_Descricao");
        // The view gives a number, and any value other than zero counts as true.
        Dados.Intermediaria = i("Viagem_Intermediaria") != 0;
    }
    Dados.Linha.Id = i("Linha_Id");
    Dados.Linha.Codigo = s("Linha_Codigo");
    Dados.Linha.Descricao = s("Linha_Descricao");
    Dados.Linha.Tipo = s("Linha_Tipo");
    Dados.Empresa.Id = i("Empresa_Id");
    Dados.Empresa.Codigo = s("Empresa_Codigo");
    Dados.Empresa.Nome = s("Empresa_Nome");
    Dados.Empresa.NomeUsual = s("Empresa_NomeUsual");
    Dados.Horario_Sentido = s("Horario_Sentido");
    Dados.TipoVeiculo.Id = i("TipoVeiculo_Id");
    Dados.TipoVeiculo.CategoriaZVD = s("TipoVeiculo_CategoriaZVD");
    Dados.TipoVeiculo.Descricao = s("TipoVeiculo_DescEmpresa");
    Dados.VizoViagem = i("Viagem_VizoViagem");
}

// Returns false and leaves the record as it was when the dialog is not accepted.
bool LocalizarViagem(TViagem& Dados, const QString& Filtro)
{
    std::unique_ptr<TFLocalizarViagemDlg> dlg(CreateForm<TFLocalizarViagemDlg>());
    dlg->Filtro = Filtro;
    dlg->edtLinha_Codigo->setText(Dados.Linha.Codigo);
    dlg->edtLinha_Descricao->setText(Dados.Linha.Descricao);
    // A record that brings a description has its code marked as validated along with it; with no
    // description the code stays unvalidated, for Localizar to validate.
    dlg->edtLinha_Codigo->setValidated(!Dados.Linha.Descricao.isEmpty());
    // findText returns -1 for a direction that is not in the list, which in a Qt combo box means
    // no selection.
    dlg->cbxHorario_Sentido->setItemIndex(dlg->cbxHorario_Sentido->ComboBox()->findText(Dados.Horario_Sentido));
    // A record without a date keeps the dialog's default, today in both fields; otherwise the
    // search starts on the trip's own day.
    if (!Dados.DataSaida.isZero()) {
        dlg->edtViagem_DataInicial->setAsDate(Dados.DataSaida);
        dlg->edtViagem_DataFinal->setAsDate(Dados.DataSaida);
    }
    if (dlg->ShowModal() != mrOk)
        return false;
    dlg->Preencher(Dados, true);
    return true;
}

// No extra condition is set here, and the record is filled only in part, without description and
// intermediary flag. Data goes into both ends of the range, so the search starts on a single day,
// which the user can still widen.
bool LocalizarViagemPorLinha(TViagem& Dados, const QString& Linha_Codigo, const QString& Sentido, TDateTime Data)
{
    std::unique_ptr<TFLocalizarViagemDlg> dlg(CreateForm<TFLocalizarViagemDlg>());
    dlg->edtLinha_Codigo->setText(Linha_Codigo);
    // Only the code is given, so it is validated at once instead of being marked as validated with
    // a known description, as LocalizarViagem does.
    dlg->edtLinha_Codigo->Validate();
    dlg->cbxHorario_Sentido->setItemIndex(dlg->cbxHorario_Sentido->ComboBox()->findText(Sentido));
    dlg->edtViagem_DataInicial->setAsDate(Data);
    dlg->edtViagem_DataFinal->setAsDate(Data);
    if (dlg->ShowModal() != mrOk)
        return false;
    dlg->Preencher(Dados, false);
    return true;
}
