/*
 * Builds the wizard that shipment queries derive from: a parameters page without rows of its own
 * and a result page whose grid reads QRemessa through dtsRemessa. A subclass lays out its filters,
 * with LinhasEstado supplying the shared ones, and implements Consultar. Entering the result page
 * runs VerificarParametros and then Consultar, and "Atualizar" calls Consultar alone. LerEstado
 * copies the shared controls into the parameters, VerificarEstado turns a refused combination into
 * an error on the right control, and MostrarResultado puts an opened query on the grid. The filter
 * pointers stay null until the rows from LinhasEstado are built into a page.
 */
#include "uBaseConsRemessaEstoque.h"

#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "KyZQuery.h"
#include "DataModule.h"
#include "EstoqueComum.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

TFBaseConsRemessaEstoque::TFBaseConsRemessaEstoque(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    resize(900, 560);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Parâmetros",
                        .Subtitle = "Informe os parâmetros e clique em Avançar.",
                        .VisibleButtons = {K::Back, K::Next, K::Cancel},
                        .EnabledButtons = {K::Next, K::Cancel}});
    dtsRemessa = new TKyDataSource(nullptr, this);
    dtsRemessa->setObjectName(QStringLiteral("dtsRemessa"));
    dtsRemessa->setAutoEdit(false);
    pagRemessa = MontarPagina(this, {.Name = "pagRemessa",
                                     .Title = "Remessas",
                                     .Subtitle = "Remessas conforme os parâmetros informados.",
                                     .VisibleButtons = {K::Back, K::Finish, K::Cancel},
                                     .EnabledButtons = {K::Back, K::Finish, K::Cancel},
                                     .Source = dtsRemessa,
                                     .Rows = {{.Kind = ckNavigator, .Name = "navRemessa", .Into = &navRemessa},
                                              {.Kind = ckGrid, .Name = "grdRemessa", .Into = &grdRemessa}}});
    // Hides the buttons the navigator has at this point. The commands added below come after the
    // loop, so it does not touch them.
    for (int i = 0; i < navRemessa->ButtonCount(); ++i)
        navRemessa->Buttons(i)->setVisible(false);
    navRemessaAtualizar = BotaoNavegador(navRemessa, {.Name = "navRemessaAtualizar",
                                                      .Caption = "Atualizar",
                                                      .Icon = QStyle::SP_BrowserReload,
                                                      .Hint = "Atualizar o conteúdo do dataset",
                                                      .OnClick = [this] { Consultar(); }});
    // Neither this button nor navRemessaDetalhe gets an OnClick here; a query that offers them
    // assigns its own handler.
    navRemessaItem = BotaoNavegador(navRemessa, {.Name = "navRemessaItem",
                                                 .Caption = "Itens",
                                                 .Icon = QStyle::SP_FileDialogListView,
                                                 .Hint = "Itens da remessa"});
    navRemessaDetalhe = BotaoNavegador(navRemessa, {.Name = "navRemessaDetalhe",
                                                    .Caption = "Detalhes",
                                                    .Icon = QStyle::SP_FileDialogDetailedView,
                                                    .Hint = "Detalhes da remessa"});
    grdRemessa->setReadOnly(true);
    grdRemessa->OnDblClick = [this](TDBGrid&) { grdRemessaDblClick(); };
    // The lambda makes a virtual call, so once the object is built a change in dtsRemessa reaches
    // the subclass's HabilitarControles, which can follow the current row.
    FEventos.Conectar(dtsRemessa, &DataSource::dataChange, this, [this](Field*) { HabilitarControles(); });
}

// Defined here because destroying QRemessa needs the full query type, which the header only
// forward-declares.
TFBaseConsRemessaEstoque::~TFBaseConsRemessaEstoque() = default;

// Runs in the order of FCodigos, and an exception from one edit leaves the later ones unchecked.
// The entries are dereferenced without a test, so a subclass must add edits that are already
// built.
void TFBaseConsRemessaEstoque::VerificarParametros()
{
    for (TKyEdit* e : FCodigos)
        e->Validate();
}

// Goes through the button's own handler, so a double click and a click on "Detalhes" cannot
// diverge. The last test covers a query that assigned no handler.
void TFBaseConsRemessaEstoque::grdRemessaDblClick()
{
    if (navRemessaDetalhe->isEnabled() && navRemessaDetalhe->isVisible() && navRemessaDetalhe->OnClick)
        navRemessaDetalhe->OnClick(navRemessaDetalhe);
}

void TFBaseConsRemessaEstoque::MostrarResultado(std::unique_ptr<TKyZReadOnlyQuery> Resultado)
{
    // Detach first: the move on the next line destroys the previous query, and the data source
    // would otherwise still point at it.
    dtsRemessa->setDataSet(nullptr);
    QRemessa = std::move(Resultado);
    dtsRemessa->setDataSet(QRemessa.get());
}

void TFBaseConsRemessaEstoque::FormShow()
{
    TFBaseAssMap::FormShow();
    // Today's shipments: the page opens with a period its own check accepts.
    if (!FDatasIniciais) {
        // Set once, so showing the form again keeps the period the user typed. The pickers must
        // have been laid out before the first show.
        FDatasIniciais = true;
        edtDataRemessaInicial->setDate(TDateTime::today());
        edtDataRemessaFinal->setDate(TDateTime::today());
    }
    HabilitarControles();
}

void TFBaseConsRemessaEstoque::HabilitarControles()
{
    // cbxRecebida is null until the subclass builds the rows of LinhasEstado, and a data change
    // may arrive before that.
    if (!cbxRecebida)
        return;
    // An answer other than "Sim", in whatever letter case, disables both receipt dates; their
    // contents are left as they are.
    const bool recebida = cbxRecebida->Text().compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0;
    edtDataRecInicial->setEnabled(recebida);
    edtDataRecFinal->setEnabled(recebida);
}

// The rows carry the addresses of this object's members and a lambda holding this. The pointers
// are filled when the rows are built into a page, so the rows must be used for a page of this same
// form.
std::vector<TKyLayoutRow> TFBaseConsRemessaEstoque::LinhasEstado()
{
    // clang-format off
    return {
        LinhaSimNao({.Name = "cbxConfirmada", .Caption = "Confirmada?", .Width = 10, .Into = &cbxConfirmada}, true),
        LinhaSimNao({.Name = "cbxEstornada", .Caption = "Estornada?", .Width = 10, .Beside = true,
                     .Into = &cbxEstornada}, true),
        {.Kind = ckGroup, .Name = "grpDataRemessa", .Caption = " Data de emissão ", .Rows = {
            {.Kind = ckDatePicker, .Name = "edtDataRemessaInicial", .Caption = "Data inicial", .Width = 12,
             .Into = &edtDataRemessaInicial},
            {.Kind = ckDatePicker, .Name = "edtDataRemessaFinal", .Caption = "Data final", .Width = 12,
             .Beside = true, .Into = &edtDataRemessaFinal}}},
        {.Kind = ckGroup, .Name = "grpRecebimento", .Caption = " Recebimento ", .Rows = {
            LinhaSimNao({.Name = "cbxRecebida", .Caption = "Recebida?", .Width = 10,
                         .OnChange = [this](QObject*) { HabilitarControles(); }, .Into = &cbxRecebida}, true),
            {.Kind = ckDatePicker, .Name = "edtDataRecInicial", .Caption = "Data inicial", .Width = 12,
             .Beside = true, .Into = &edtDataRecInicial},
            {.Kind = ckDatePicker, .Name = "edtDataRecFinal", .Caption = "Data final", .Width = 12,
             .Beside = true, .Into = &edtDataRecFinal}}},
    };
    // clang-format on
}

namespace consRemessaBase {

// A picker without a date reads as zero; it becomes a null QDate, so that "no limit given" is not
// mistaken for a real day.
QDate dataDe(const TKywwDBDateTimePicker* p)
{
    return p->Date().isZero() ? QDate() : p->Date().toQDate();
}

} // namespace consRemessaBase

// Reads the receipt dates even while their pickers are disabled, so P can carry a receipt period
// together with a Recebida other than "Sim".
void TFBaseConsRemessaEstoque::LerEstado(TParametrosConsRemessa& P) const
{
    P.Confirmada = cbxConfirmada->Text();
    P.Estornada = cbxEstornada->Text();
    P.Recebida = cbxRecebida->Text();
    P.DataRemessaInicial = consRemessaBase::dataDe(edtDataRemessaInicial);
    P.DataRemessaFinal = consRemessaBase::dataDe(edtDataRemessaFinal);
    P.DataRecInicial = consRemessaBase::dataDe(edtDataRecInicial);
    P.DataRecFinal = consRemessaBase::dataDe(edtDataRecFinal);
}

void TFBaseConsRemessaEstoque::VerificarEstado(const TParametrosConsRemessa& P)
{
    const auto falha = VerificarConsRemessa(P);
    if (!falha)
        return;
    // The cases have no break: they count on RaiseControlError leaving by an exception. A failure
    // tied to no control goes on to the plain RaiseError below.
    switch (falha->Controle) {
    case TFalhaConsRemessa::DataRemessaInicial: RaiseControlError(edtDataRemessaInicial, falha->Mensagem);
    case TFalhaConsRemessa::DataRecInicial: RaiseControlError(edtDataRecInicial, falha->Mensagem);
    case TFalhaConsRemessa::Nenhum: break;
    }
    RaiseError(falha->Mensagem);
}

void TFBaseConsRemessaEstoque::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base goes first and receives ToPage by reference, so the test below sees the page it
    // settled on.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagRemessa) {
        // The check comes before the query: an exception here means Consultar is not run with
        // refused parameters.
        VerificarParametros();
        Consultar();
    }
}

void TFBaseConsRemessaEstoque::MostrarItens(const QString& Sql)
{
    // The order matters: the pointer is tested before the query is used, and the query must be
    // open before it is asked whether it is empty.
    if (!QRemessa || !QRemessa->Active() || QRemessa->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    // Sql has to take the parameter :Id, filled with the shipment under the grid's cursor. The
    // result belongs to this function, so ConsultaDlg must have finished with it when it returns.
    const auto q = KyOpenQuery(DM->Connection, Sql, {{"Id", QRemessa->FieldByName("Id").AsInteger()}});
    estoque::RotularCampos(*q, {{"Codigo", "Código", 8},
                                {"Descricao", "Descrição", 40},
                                {"Empresa", "Empresa", 8},
                                {"Modelo", "Modelo", 8},
                                {"Serie", "Série", 5},
                                {"NumeroInicial", "Nº inicial", 8},
                                {"NumeroFinal", "Nº final", 8}});
    ConsultaDlg(q.get(), 600, 400, QStringLiteral("Itens da remessa"), QString());
}
