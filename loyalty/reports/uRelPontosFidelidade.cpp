/*
 * Wizard that asks for a period and optionally a customer, then lists the tickets paid with
 * points. The CPF and name fields are filled either by typing, through edtCliente_CPFValidate, or
 * by the search button. Entering the result page calls CarregarResultado, which checks the
 * parameters, detaches the old list, fills cdsDados through CarregarPontosFidelidade and attaches
 * it again. From a row of that list the ticket's detail can be opened.
 */
#include "uRelPontosFidelidade.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "RelFidelidade.h"
#include "uBusca.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"

#include <QColor>
#include <QFont>
#include <QLayout>

namespace relPontosFidelidade {

// The period's pickers: an empty one, or a start after the end, refused on its picker.
void ValidarPeriodo(TKywwDBDateTimePicker* Inicial, TKywwDBDateTimePicker* Final)
{
    for (TKywwDBDateTimePicker* p : {Inicial, Final})
        if (p->Date().isZero())
            RaiseControlErrorFmt(p, QStringLiteral("O campo '%s' não pode ficar em branco."), {p->LabelCaption()});
    // The days alone count: a start on the 10th at 15:00 with an end on the 10th at 08:00 is a
    // valid period of one day.
    if (Inicial->Date().datePart() > Final->Date().datePart())
        RaiseControlError(Inicial, QStringLiteral("Período inválido."));
}

} // namespace relPontosFidelidade

TFormRelPontosFidelidade::TFormRelPontosFidelidade(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FormRelPontosFidelidade"));
    setWindowTitle(QStringLiteral("Relatório de pontos fidelidade"));
    resize(760, 520);
    // The field events pass an object that these handlers do not need; the wrapper drops it and
    // calls the action.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os dados o período da venda e informe os dados do cliente.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ", .Rows = LinhasPeriodo(
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataFinal})}},
            LinhasCodigoNome({.Name = "edtCliente_CPF", .Caption = "CPF", .Width = 16,
                              .OnButtonClick = evento([this] { edtCliente_CPFButtonClick(); }), .MaxLength = 14,
                              .OnValidate = evento([this] { edtCliente_CPFValidate(); }), .Into = &edtCliente_CPF},
                             "edtCliente_Nome", &edtCliente_Nome),
        })});
    // clang-format on
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // Local, because the navigator is only needed until its button has been made below;
    // MontarPagina fills it through .Into.
    TKywwDBNavigator* navBPe = nullptr;
    pagResultado =
        MontarPagina(this, {.Name = "pagResultado",
                            .Title = "Resultados",
                            .Subtitle = "Resultado obtido pelos parâmetros informados.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsDados,
                            .Rows = {{.Kind = ckNavigator, .Name = "navBPe", .Buttons = {nbsCustom}, .Into = &navBPe},
                                     {.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    navBPeDetalhes = BotaoNavegador(navBPe, {.Name = "navBPeDetalhes",
                                             .Caption = "Detalhes da passagem",
                                             .Icon = QStyle::SP_FileDialogContentsView,
                                             .OnClick = [this] { navBPeDetalhesClick(); }});
    VincularServico<IDetalhePassagem>(navBPeDetalhes);
    cxGridDados->setReadOnly(true);
    cxGridDadosRodape = new TKyDBGridFooter(cxGridDados, cxGridDados->parentWidget());
    cxGridDados->parentWidget()->layout()->addWidget(cxGridDadosRodape);
    cxGridDadosRodape->SetCount(QStringLiteral("Id"), QStringLiteral("Qtd #,##0"), Qt::AlignLeft);
    cxGridDadosRodape->SetSum(QStringLiteral("TotalPassagem"), QStringLiteral("Passagem: #,##0.00"));
    cxGridDadosRodape->SetSum(QStringLiteral("ValorTotal"), QStringLiteral("Resgate: #,##0.00"));
    cxGridDadosRodape->SetSum(QStringLiteral("Pontos"), QStringLiteral("Pontos: #,##0"));
    popDados = KyComandosGrade(*cxGridDados, "popDados", cxGridDadosRodape);
    popDados->Options().Filter = KyExportFilterXls();
    popDados->Options().DefaultExt = QStringLiteral("xls");
    KyCarregarTextosGrade(*cxGridDados);
}

// Covers the period only; the customer is checked by the CPF field itself, which CarregarResultado
// asks to validate.
void TFormRelPontosFidelidade::ValidarParametros()
{
    relPontosFidelidade::ValidarPeriodo(edtDataInicial, edtDataFinal);
}

void TFormRelPontosFidelidade::edtCliente_CPFValidate()
{
    // If the check raises, neither field has been touched. An empty CPF brings back an empty name
    // too, which clears the name of a customer chosen before.
    const TClienteFidelidade c = ValidarClienteFidelidade(DM->Connection, edtCliente_CPF->Text());
    edtCliente_CPF->setText(c.CPF);
    edtCliente_Nome->setText(c.Nome);
}

void TFormRelPontosFidelidade::edtCliente_CPFButtonClick()
{
    TCliente c;
    if (!GetBusca().Cliente(c, false))
        return;
    edtCliente_CPF->setText(c.CPF_CNPJ);
    edtCliente_Nome->setText(c.Nome);
    // The customer came from the search, so the field is marked as validated without a call to
    // edtCliente_CPFValidate here.
    edtCliente_CPF->setValidated(true);
}

void TFormRelPontosFidelidade::CarregarResultado()
{
    // Both checks come before the old list is detached: a refused date or CPF leaves the previous
    // result in place, while an error in the load below leaves the source without a list.
    ValidarParametros();
    // Done before the text is read below, because the statement compares the CPF in its punctuated
    // form and the validation is what rewrites bare digits that way.
    edtCliente_CPF->Validate();
    dtsDados->setDataSet(nullptr);
    cdsDados->Close();
    TKyWaitDlg espera;
    QFont fonte(QStringLiteral("Tahoma"), 9);
    fonte.setBold(true);
    espera.setFont(fonte);
    // Form may give no window, and the colour is then left out. The window's palette is read-only
    // through palette(), hence the copy that is changed and set back.
    if (QWidget* janela = espera.Form()) {
        QPalette p = janela->palette();
        p.setColor(QPalette::WindowText, QColor(0, 128, 128));
        janela->setPalette(p);
    }
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    // When this raises, the Close at the end is skipped and the dialog is left to the destructor
    // of the local espera.
    CarregarPontosFidelidade(DM->Connection,
                             {.DataInicial = edtDataInicial->Date(),
                              .DataFinal = edtDataFinal->Date(),
                              .Cliente_CPF = edtCliente_CPF->Text().trimmed()},
                             *cdsDados);
    dtsDados->setDataSet(cdsDados);
    cxGridDados->setReadOnly(true);
    espera.Close();
}

void TFormRelPontosFidelidade::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base call, which may change the target through the reference. Staying on the
    // result page does not run the statement again.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && daPagina != pagResultado)
        CarregarResultado();
}

void TFormRelPontosFidelidade::navBPeDetalhesClick()
{
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    // This list holds Passagem.Codigo under the name Empresa, so the detail has to be told which
    // column stands for Codigo.
    AbrirDetalhePassagemDaLinha(*cdsDados, {.Codigo = "Empresa"});
}

TFormRelPontosFidelidade* ExibirRelPontosFidelidade()
{
    return ShowForm<TFormRelPontosFidelidade>(nullptr);
}
