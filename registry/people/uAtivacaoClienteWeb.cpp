/*
 * Finds e-commerce clients and turns their web access on or off, in a wizard of two pages. The
 * first page edits a single in-memory row of parameters (cdsParametros); moving to the second runs
 * BuscarDados, which copies the query's rows into cdsLista for the grid. AtualizarAcoes keeps the
 * three buttons in step with the current row. After activating or deactivating, voltarParametros
 * leads back to the first page, so the list is read again before the next action. Correcting a
 * client's data is left to the person registry, opened on that client.
 */
#include "uAtivacaoClienteWeb.h"

#include "AtivacaoClienteWeb.h"
#include "DataModule.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyValidation.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uCadPessoa.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QScopeGuard>
#include <QStyle>

namespace {

// The user may open the person registry: its main-menu item is offered to the user.
bool podeAlterarPessoa()
{
    // The main form's menu item stands for the permission, so there is no second rule to keep
    // here. Without a main form, or without that item, the answer is no.
    QAction* item = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniCadPessoa")) : nullptr;
    return item && item->isEnabled() && item->isVisible();
}

} // namespace

// Called from the scope guards of the two actions, that is, from a destructor, where an escaping
// exception would end the program. Whatever the page change raises is therefore handled here.
void TFAtivacaoClienteWeb::voltarParametros()
{
    try {
        Assistente->setActivePage(pagMestre);
    } catch (...) {
        HandleControlException();
    }
}

TFAtivacaoClienteWeb::TFAtivacaoClienteWeb(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FAtivacaoClienteWeb"));
    setWindowTitle(QStringLiteral("Ativação de cliente do e-commerce"));
    resize(820, 520);
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    cdsLista = new TKyClientDataSet(this);
    cdsLista->setObjectName(QStringLiteral("cdsLista"));
    dtsLista = new TKyDataSource(cdsLista, this);
    dtsLista->setObjectName(QStringLiteral("dtsLista"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Entre com os parâmetros para realizar a consulta de clientes do e-commerce.", .Source = dtsParametros,
        .Rows = {
            {.Kind = ckGroup, .Name = "grpDadosPessoais", .Caption = "Dados pessoais", .Rows = {
                {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome"},
                {.Kind = ckEdit, .Name = "edtCPF_CNPJ", .Field = "CPF_CNPJ", .Caption = "CPF / CNPJ", .Width = 20},
                {.Kind = ckEdit, .Name = "edtEmail", .Field = "Email", .Caption = "E-mail"},
            }},
            {.Kind = ckRadioGroup, .Name = "rgpFiltro", .Field = "Filtro", .Caption = "Filtro", .Width = 40,
             .Items = {"Ativos", "Inativos", "Todos"}, .Values = {"0", "1", "2"}},
        }});
    // With just Back and Cancel offered, the wizard ends on this page: the work is done by the
    // navigator's buttons and there is nothing to confirm.
    pagLista = MontarPagina(this, {.Name = "pagLista", .Title = "Lista", .Subtitle = "Lista dos clientes.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsLista,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navLista", .Buttons = {nbsCustom}, .Into = &navLista},
            {.Kind = ckGrid, .Name = "grdLista", .Into = &grdLista},
        }});
    // clang-format on
    for (int i = 0; i < navLista->ButtonCount(); ++i)
        navLista->Buttons(i)->setVisible(false);
    // Added after the loop that hides the navigator's existing buttons; created before it, they
    // would be hidden as well.
    navAtivar = navLista->AddButton(QStringLiteral("navAtivar"), QStringLiteral("Ativar"),
                                    style()->standardIcon(QStyle::SP_DialogYesButton));
    navAlterarDados = navLista->AddButton(QStringLiteral("navAlterarDados"), QStringLiteral("Alterar dados"),
                                          style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    navDesativar = navLista->AddButton(QStringLiteral("navDesativar"), QStringLiteral("Desativar"),
                                       style()->standardIcon(QStyle::SP_DialogNoButton));
    navAtivar->OnClick = [this](QObject*) { navAtivarClick(); };
    navAlterarDados->OnClick = [this](QObject*) { navAlterarDadosClick(); };
    navDesativar->OnClick = [this](QObject*) { navDesativarClick(); };
    grdLista->setReadOnly(true);
    grdLista->OnDblClick = [this](TDBGrid&) { navAlterarDadosClick(); };
    // Reacts to moving between rows as well as to changed data, so the buttons follow the client
    // under the cursor.
    dtsLista->OnDataChange = [this](DataSource&, Field*) { AtualizarAcoes(); };
}

void TFAtivacaoClienteWeb::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    Preparar();
}

void TFAtivacaoClienteWeb::Preparar()
{
    // The parameters are created once. When Preparar runs again the row is still there, and what
    // the user typed is kept.
    if (!cdsParametros->Active()) {
        cdsParametros->Criar(
            {{"Nome", ftString, 150}, {"CPF_CNPJ", ftString, 20}, {"Email", ftString, 100}, {"Filtro", ftInteger}});
        // A CPF or CNPJ typed as digits is shown in its pattern when the edit is left.
        cdsParametros->FieldByName("CPF_CNPJ").OnSetText = [](Field& f, const QString& texto) {
            f.setAsString(FormatCPFCNPJ(texto.trimmed()));
        };
        // The edits need a row to write to, and this appended one is the whole dataset. It stays
        // pending until BuscarDados posts it.
        cdsParametros->Append();
        cdsParametros->FieldByName("Filtro").setAsInteger(int(TFiltroAtivacaoWeb::Inativos));
    }
    PrepararListaClientesWeb(*cdsLista);
    AtualizarAcoes();
}

void TFAtivacaoClienteWeb::AtualizarAcoes()
{
    // The emptiness test comes first and short-circuits, so Ativo is not read when there is no
    // row. Since ativo includes cliente, enabling "Desativar" needs no further test.
    const bool cliente = cdsLista->Active() && !cdsLista->IsEmpty();
    const bool ativo = cliente && cdsLista->FieldByName("Ativo").AsBoolean();
    navAtivar->setEnabled(cliente && !ativo);
    navDesativar->setEnabled(ativo);
    navAlterarDados->setVisible(podeAlterarPessoa());
    navAlterarDados->setEnabled(cliente);
}

void TFAtivacaoClienteWeb::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base call, which takes ToPage by reference and may change it. Going back
    // from the list, or staying, does not search.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagLista;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        BuscarDados();
}

void TFAtivacaoClienteWeb::BuscarDados()
{
    // An edit still pending in the parameters is posted first, so the search uses what is on the
    // screen.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const DataSet& p = *cdsParametros;
    TFiltroClienteWeb f;
    f.Nome = p.FieldByName("Nome").AsString().trimmed();
    f.CPF_CNPJ = p.FieldByName("CPF_CNPJ").AsString().trimmed();
    f.Email = p.FieldByName("Email").AsString().trimmed();
    // Keeps the number inside the three values the radio group offers before it becomes an enum:
    // -1 gives 0 and 7 gives 2.
    f.Ativacao = TFiltroAtivacaoWeb(std::clamp(p.FieldByName("Filtro").AsInteger(), 0, 2));
    // Declared outside the block so the rows outlive the wait dialog, which has to be gone before
    // a message is shown.
    std::unique_ptr<TKyZReadOnlyQuery> linhas;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        linhas = BuscarClientesWeb(DM->Connection, f);
    }
    if (linhas->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
    // Reached with at least one row; with none, the message above interrupts first and cdsLista
    // keeps its former content.
    CarregarListaClientesWeb(*cdsLista, *linhas);
    AtualizarAcoes();
}

// Order matters here: a client without an e-mail is refused before the guard exists, so the user
// stays on the list. From the guard on, a "no", an error or a success all end on the parameters
// page.
void TFAtivacaoClienteWeb::navAtivarClick()
{
    const QString email = cdsLista->FieldByName("Email").AsString().trimmed();
    if (email.isEmpty())
        RaiseError(QStringLiteral("Atenção: Cadastro do cliente não possui e-mail"));
    // Whatever the outcome, the parameters page follows, and moving on reads the flags again.
    auto voltar = qScopeGuard([this] { voltarParametros(); });
    if (MessageDlgDef(QStringLiteral("Deseja ativar cliente ") + cdsLista->FieldByName("NomeUsual").AsString()
                          + QLatin1Char('?'),
                      mtConfirmation, {mbYes, mbNo}, mbYes)
        != mrYes)
        return;
    const int id = cdsLista->FieldByName("Id").AsInteger();
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Estamos enviando e-mail de ativação"));
        // The flag is set only once the message has gone.
        EnviarEmailAtivacaoWeb(LerConfigAtivacaoWeb(), cdsLista->FieldByName("Nome").AsString(), email);
        // A false result means the flag was not changed, and the error skips the success message
        // below.
        if (!AtivarDesativarWeb(DM->Connection, id, true))
            RaiseError(QStringLiteral("Erro ao ativar cliente"));
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

void TFAtivacaoClienteWeb::navDesativarClick()
{
    // Set before the question, so answering "no" also leaves the list.
    auto voltar = qScopeGuard([this] { voltarParametros(); });
    if (MessageDlgDef(QStringLiteral("Deseja desativar cliente ") + cdsLista->FieldByName("NomeUsual").AsString()
                          + QLatin1Char('?'),
                      mtConfirmation, {mbYes, mbNo}, mbYes)
        != mrYes)
        return;
    if (!AtivarDesativarWeb(DM->Connection, cdsLista->FieldByName("Id").AsInteger(), false))
        RaiseError(QStringLiteral("Erro ao desativar cliente"));
}

void TFAtivacaoClienteWeb::navAlterarDadosClick()
{
    // Checked again although the button is hidden without the permission, because a double click
    // on the grid arrives here too.
    if (!podeAlterarPessoa())
        RaiseErrorFmt(QStringLiteral("Usuário sem permissão para esta operação:\r%s"),
                      {QStringLiteral("Alterar cadastro de pessoa")});
    if (!cdsLista->Active() || cdsLista->IsEmpty())
        return;
    // The filter restricts the registry to the client of the current row.
    TFBaseAssDB::ClassExibir<TFCadPessoa>(QStringLiteral("Pessoa.Id = ")
                                          + QString::number(cdsLista->FieldByName("Id").AsInteger()));
}

TFAtivacaoClienteWeb* ExibirAtivacaoClienteWeb()
{
    return ShowForm<TFAtivacaoClienteWeb>(nullptr);
}

void RegistrarAtivacaoClienteWeb()
{
    // Registered under a name, so a menu can open the screen through that text without including
    // its header.
    RegistrarAbridor(QStringLiteral("ExibirAtivacaoClienteWeb"), [] { ExibirAtivacaoClienteWeb(); });
}
