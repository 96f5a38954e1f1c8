/*
 * Carries the whole life of a stock shipment on a header-and-items form: editing while it is
 * pending, confirming, reversing, printing its guide and showing its receipt. FForma gives the
 * table and field names, from which the item table, its key and the SQL are derived, so a concrete
 * form supplies descriptions and hooks rather than statements. LigarGuardas hangs VerificarAlterar
 * on the datasets' events, so a change is checked against the stored state before it starts and
 * again when it is written. Confirming and reversing go through the object Operacoes returns,
 * after which the header is read again. Free functions at the end show a shipment's details and
 * find the trip for a line, date and time.
 */
#include "uBaseRemessa.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uCodigosEstoque.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListaItensRemessa.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace remessaBase {

// The columns this form stores carry this set. The receipt and reversal columns lack it, because
// the form only displays them.
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

const QAction* itemPrincipal(const QString& nome)
{
    // Null when there is no main window, which callers must treat like a missing item.
    return FPrincipal ? FPrincipal->ItemMenu(nome) : nullptr;
}

// A control follows the main menu's item: visible while it is, enabled while it is visible and
// enabled.
template <class C> void seguir(C* Controle, const QString& Item)
{
    // Some forms do not build the control, for example when AdicionarComandos gets no name, so its
    // pointer is still null.
    if (!Controle)
        return;
    const QAction* a = itemPrincipal(Item);
    // With no matching menu item the control is hidden and disabled, so a command that cannot be
    // found in the main menu is not offered here either.
    Controle->setVisible(a && a->isVisible());
    Controle->setEnabled(a && a->isVisible() && a->isEnabled());
}

} // namespace remessaBase

// The item table and its link to the header follow from the header's name: a table X has its items
// in XItem, joined by X_Id. The SQL built further down relies on the same convention.
TFBaseRemessa::TFBaseRemessa(const TFormaRemessa& Forma, QWidget* AOwner)
    : TFBaseAssDBMap(AOwner), FForma(Forma), FItem(QLatin1String(Forma.Tabela) + QStringLiteral("Item"))
{
    setMinimumSize(760, 480);
    dsItem = CriarDetalhe("Item", dtsItem, QLatin1String(Forma.Tabela) + QStringLiteral("_Id"));
    // Moving to another shipment, or changing the current one, can open or close the receipt page,
    // so the pages are enabled anew on data changes.
    FEventos.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) { HabilitarPaginas(); });
}

TFBaseRemessa::~TFBaseRemessa() = default;

void TFBaseRemessa::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
}

void TFBaseRemessa::AdicionarComandos(const char* Nome, const char* Abridor, const char* ItemPrincipal)
{
    // The main menu item whose state the query command follows; without ItemPrincipal it has the
    // command's own name.
    FItemConsulta = QLatin1String(ItemPrincipal ? ItemPrincipal : Nome);
    popMestre->insertSeparator(mniSepAjuda);
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniEstornar = AdicionarComandoMenu("mniEstornar", "Estornar", [this] { mniEstornarClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    // Without a name there is no query command: mniConsRemessa stays null and nothing is connected
    // to the menu's opening.
    if (Nome) {
        mniConsRemessa = InserirItemAbridor(popMestre, mniSepAjuda, Nome, QStringLiteral("Consultar remessas"),
                                            QLatin1String(Abridor));
        mniConsRemessa->setShortcut(QKeySequence(Qt::Key_F5));
        // The main menu's items can change state while this form is open, so their state is copied
        // as the popup is about to show.
        FEventos.Conectar(popMestre, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });
    }
}

void TFBaseRemessa::AdicionarImprimir(const char* Texto, const QKeySequence& Atalho)
{
    mniImprimir = AdicionarComandoMenu(
        "mniImprimir", Texto, [this] { mniImprimirClick(); }, Atalho);
}

// Builds the items page and its commands. It has to run before the items are opened, because the
// AfterOpen handler set in PrepararItens uses grdItem.
WizardPage* TFBaseRemessa::MontarPaginaItens(const char* Subtitulo, bool Total, bool Automatico)
{
    std::vector<TKyLayoutRow> linhas = {{.Kind = ckNavigator,
                                         .Name = "navItem",
                                         .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                         .Into = &navItem},
                                        {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}};
    // The total is bound to no field; AtualizarQtdTotal writes its text, and does nothing when
    // this row was left out and the pointer is null.
    if (Total)
        linhas.push_back({.Name = "edtItemQtdTotal",
                          .Caption = "Quantidade total",
                          .Width = 12,
                          .ReadOnly = true,
                          .TabStop = false,
                          .Into = &edtItemQtdTotal});
    pagItem = MontarPagina(
        this, {.Name = "pagItem", .Title = "Itens", .Subtitle = Subtitulo, .Source = dtsItem, .Rows = linhas});
    navItemConsProdutoIndividual =
        BotaoNavegador(navItem, {.Name = "navItemConsProdutoIndividual",
                                 .Caption = "Consultar produtos",
                                 .Icon = QStyle::SP_FileDialogContentsView,
                                 .OnClick = [this] { navItemConsProdutoIndividualClick(); }});
    if (Automatico) {
        navItemAutomatico = BotaoNavegador(navItem, {.Name = "navItemAutomatico",
                                                     .Caption = "Automático",
                                                     .Icon = QStyle::SP_FileDialogDetailedView,
                                                     .Hint = "Inclusão automática\nde itens na remessa",
                                                     .OnClick = [this] { navItemAutomaticoClick(); }});
        navItemLimpar = BotaoNavegador(navItem, {.Name = "navItemLimpar",
                                                 .Caption = "Limpar",
                                                 .Icon = QStyle::SP_DialogDiscardButton,
                                                 .Hint = "Excluir todos os itens",
                                                 .OnClick = [this] { navItemLimparClick(); }});
    }
    grdItem->OnEditButtonClick = [this](TDBGrid&) {
        TProduto p;
        // The search window opens only for the product column, thanks to the order of the two
        // tests; cancelling it leaves the row untouched.
        if (!BuscaNaColuna(*grdItem, "Produto_Codigo") || !GetBusca().Produto(p, QString()))
            return;
        dsItem->EnsureEditing();
        // Written through setText and not as a plain value, so that the field's OnSetText runs and
        // a product picked in the search is handled like a typed code.
        dsItem->FieldByName("Produto_Codigo").setText(p.Codigo);
    };
    return pagItem;
}

// Builds the receipt page, with a grid of received items when Grade is set. Prefixo starts the
// names of the date and time controls: "edtRec" gives "edtRecDataRecebimento", which does not
// collide with the "edtDataRecebimento" of LinhasSituacao.
WizardPage* TFBaseRemessa::MontarPaginaRecebimento(const char* Subtitulo, bool Grade, const char* Prefixo)
{
    // The rows keep bare pointers into these two arrays, so both must live until MontarPagina has
    // returned.
    const QByteArray data = QByteArray(Prefixo) + "DataRecebimento";
    const QByteArray hora = QByteArray(Prefixo) + "HoraRecebimento";
    std::vector<TKyLayoutRow> linhas = {
        LinhaLeitura({.Name = data.constData(), .Field = "DataRecebimento", .Caption = "Data", .Width = 11}),
        LinhaLeitura(
            {.Name = hora.constData(), .Field = "HoraRecebimento", .Caption = "Hora", .Width = 9, .Beside = true}),
        LinhaLeitura(
            {.Name = "edtUsuarioRecebimento", .Field = "UsuarioRecebimento", .Caption = "Usuário", .Beside = true}),
    };
    if (Grade) {
        // The source starts without a dataset; AssistenteActivePageChanging attaches one on
        // entering the page. Its being null is also how that method knows there is no grid.
        dtsRecItem = new TKyDataSource(nullptr, this);
        dtsRecItem->setObjectName(QStringLiteral("dtsRecItem"));
        dtsRecItem->setAutoEdit(false);
        linhas.push_back({.Kind = ckGrid, .Name = "grdRecItem", .Source = dtsRecItem, .Into = &grdRecItem});
    }
    pagRec = MontarPagina(this, {.Name = "pagRec", .Title = "Recebimento", .Subtitle = Subtitulo, .Rows = linhas});
    if (grdRecItem)
        grdRecItem->setReadOnly(true);
    return pagRec;
}

// Describes the item rows to dsItem and attaches the handlers that compute, check and total them.
// Campos chooses the display widths, the names of the model and series fields and whether quantity
// and expiry exist.
void TFBaseRemessa::PrepararItens(const TCamposItem& Campos)
{
    // The statements' names, kept alive while the description takes them.
    const auto em = [this](const QByteArray& campo) { return FItem.toUtf8() + '.' + campo; };
    const QByteArray nomeChave = QByteArray(FForma.Tabela) + "_Id";
    // The product is an inner join, since an item must have one; company, printed form, model and
    // series are left joins, so an item whose product lacks them still appears. Ordering by Id
    // lists the items in key order.
    const QByteArray id = em("Id"), chave = em(nomeChave), produto = em("Produto_Id"), inicial = em("NumeroInicial"),
                     final_ = em("NumeroFinal"), ordem = id,
                     juncoes = "JOIN Produto ON Produto.Id = " + produto
                               + " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
                                 " LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
                                 " LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
                                 " LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id";
    const QByteArray tabela = FItem.toUtf8();
    // Copied into strings of their own because the OnSetText lambda keeps them after this call,
    // when the pointers in Campos may no longer be valid.
    const QString modelo = QLatin1String(Campos.Modelo), serie = QLatin1String(Campos.Serie);
    // clang-format off
    dsItem->Metadata().Describe(
        {.TableName = tabela.constData(), .Joins = juncoes.constData(), .Order = ordem.constData()},
        {
            {.FieldName = "Id", .Origin = id.constData(), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = nomeChave.constData(), .Origin = chave.constData(), .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Produto_Id", .Origin = produto.constData(), .DataType = ftInteger,
             .Flags = remessaBase::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Produto_Codigo", .Origin = "Produto.Codigo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Código", .DisplayWidth = Campos.Codigo, .Flags = ffRequired,
             .OnSetText = [this, modelo, serie](Field&, const QString& texto) {
                 // Produto_Codigo belongs to the joined product and is not stored with the item;
                 // the column that is stored is Produto_Id.
                 ProdutoItemSetText(*dsItem, texto, modelo, serie);
             }},
            {.FieldName = "Produto_Descricao", .Origin = "Produto.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = Campos.Descricao, .Flags = ffReadOnly},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Empresa", .DisplayWidth = Campos.Empresa, .Flags = ffReadOnly},
            {.FieldName = Campos.Modelo, .Origin = "ModeloImpresso.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Modelo", .DisplayWidth = 10, .Flags = ffReadOnly},
            {.FieldName = Campos.Serie, .Origin = "SerieImpresso.Codigo", .DataType = ftString, .Size = 5,
             .DisplayLabel = "Série", .DisplayWidth = 5, .Flags = ffReadOnly},
            {.FieldName = "NumeroInicial", .Origin = inicial.constData(), .DataType = ftInteger,
             .DisplayLabel = "Nº inicial", .DisplayWidth = Campos.Numero, .Flags = remessaBase::kGravado | ffRequired},
            {.FieldName = "NumeroFinal", .Origin = final_.constData(), .DataType = ftInteger,
             .DisplayLabel = "Nº final", .DisplayWidth = Campos.Numero, .Flags = remessaBase::kGravado | ffRequired},
        });
    // A calculated field with no column behind it; the OnCalcFields handler below gives it its
    // value, under the same condition.
    if (Campos.Quantidade)
        dsItem->Metadata().AddFields({
            {.FieldName = "Quantidade", .DataType = ftInteger, .DisplayFormat = "#,##0", .DisplayLabel = "Quantidade",
             .DisplayWidth = 7, .Flags = ffCalc | ffReadOnly},
        });
    const QByteArray validade = em("DataValidade");
    if (Campos.Validade)
        dsItem->Metadata().AddFields({
            {.FieldName = "DataValidade", .Origin = validade.constData(), .DataType = ftDate,
             .DisplayLabel = "Validade", .DisplayWidth = 10, .Flags = remessaBase::kGravado | ffHide,
             .OnSetText = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); }},
        });
    // clang-format on
    dsItem->AfterOpen = [this](DataSet&) {
        // Runs after the items are opened; the ellipsis button it gives the code column leads to
        // the search set up in MontarPaginaItens.
        grdItem->SetButtonStyle(QStringLiteral("Produto_Codigo"), cbsEllipsis);
        AtualizarQtdTotal();
    };
    if (Campos.Quantidade)
        FEventos.Ligar(dsItem->OnCalcFields, [this](DataSet&) {
            const Field& i = dsItem->FieldByName("NumeroInicial");
            const Field& f = dsItem->FieldByName("NumeroFinal");
            Field& q = dsItem->FieldByName("Quantidade");
            // Both ends belong to the range, hence the + 1: 101 to 150 gives 150 - 101 + 1 = 50.
            // While one end is still blank the quantity is blank too, not zero.
            if (i.IsNull() || f.IsNull())
                q.Clear();
            else
                q.setAsInt64(f.AsInt64() - i.AsInt64() + 1);
        });
    // The total is summed in the database, so it is read again once a row has been posted or
    // deleted.
    FEventos.Ligar(dsItem->AfterPost, [this](DataSet&) { AtualizarQtdTotal(); });
    FEventos.Ligar(dsItem->AfterDelete, [this](DataSet&) { AtualizarQtdTotal(); });
    FEventos.Ligar(dsItem->BeforePost, [this](DataSet&) {
        TKyZDataSet& ds = *dsItem;
        // A row being inserted has no stored Id yet and is passed as 0; an edited row passes its
        // own, so the check can tell the two apart.
        const int item = ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName("Id").AsInteger();
        try {
            Operacoes()->VerificarItem(
                dsMestre->FieldByName("Id").AsInteger(), item, ds.FieldByName("Produto_Id").AsInteger(),
                ds.FieldByName("NumeroInicial").AsInt64(), ds.FieldByName("NumeroFinal").AsInt64());
        } catch (const EAbort&) {
            // Caught ahead of the general handler so that a silent abort stays silent and is not
            // turned into a field error.
            throw;
        } catch (const Exception& e) {
            // The refusal is raised on the range's first number, which points the user to the cell
            // to correct. Leaving by an exception also stops the post.
            RaiseFieldError(&ds.FieldByName("NumeroInicial"), e.message());
        }
    });
}

// Makes the handler that searches for a stock point or agency and fills its three header fields.
// The lambda keeps the pointer Prefixo and not a copy of the text, so callers must pass a string
// that outlives the form, such as a literal.
TNotifyEvent TFBaseRemessa::BuscaSecao(const char* Prefixo, bool Agencia, bool Restringir)
{
    return [this, Prefixo, Agencia, Restringir](QObject*) {
        TSeccionamento s;
        if (!(Agencia ? GetBusca().SeccionamentoAgencia(s, Restringir)
                      : GetBusca().SeccionamentoEstoque(s, Restringir)))
            return;
        const QByteArray p(Prefixo);
        // A prefix "Destino" fills Destino_Id, Destino_Codigo and Destino_Nome together, so the
        // key and what is shown for it agree. The temporary names last until the call ends.
        PreencherDaBusca(*dsMestre, {{(p + "_Id").constData(), Variant(s.Id)},
                                     {(p + "_Codigo").constData(), Variant(s.Codigo)},
                                     {(p + "_Nome").constData(), Variant(s.Nome)}});
    };
}

// The typed counterpart of BuscaSecao: same prefix rule, same three fields and the same lifetime
// demand on Prefixo, but the text is resolved by the event helper instead of a search window.
FieldSetTextEvent TFBaseRemessa::SecaoSetText(const char* Prefixo, bool Agencia, bool Restringir)
{
    return [this, Prefixo, Agencia, Restringir](Field&, const QString& texto) {
        const QString p = QLatin1String(Prefixo);
        if (Agencia)
            GetEvento().SeccionamentoAgenciaSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                                    p + QStringLiteral("_Nome"), texto, Restringir);
        else
            GetEvento().SeccionamentoSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                             p + QStringLiteral("_Nome"), texto, Restringir);
    };
}

// Adds the issue, confirmation and receipt fields to the header. The receiver's name comes from
// the alias UsuarioRec, so the form's own joins must define it.
void TFBaseRemessa::AdicionarCamposSituacao()
{
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    const auto em = [this](const char* campo) {
        return (QLatin1String(FForma.Tabela) + QLatin1Char('.') + QLatin1String(campo)).toUtf8();
    };
    // Qualified with the header's table, because the joined tables may have columns of the same
    // name. The arrays must stay alive until AddFields has taken the pointers to their text.
    const QByteArray data = em("DataRemessa"), horaRemessa = em("HoraRemessa"), confirmada = em("Confirmada"),
                     dataRec = em("DataRecebimento"), horaRec = em("HoraRecebimento");
    // clang-format off
    dsMestre->Metadata().AddFields({
        {.FieldName = "DataRemessa", .Origin = data.constData(), .DataType = ftDate,
         .DisplayLabel = "Data da remessa", .DefaultValue = "{Date}", .Flags = remessaBase::kGravado | ffReadOnly},
        {.FieldName = "HoraRemessa", .Origin = horaRemessa.constData(), .DataType = ftTime,
         .DisplayLabel = "Hora da remessa", .DefaultValue = "{Time}", .Flags = remessaBase::kGravado | ffReadOnly,
         .OnGetText = hora},
        {.FieldName = "Confirmada", .Origin = confirmada.constData(), .DataType = ftInteger,
         .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = remessaBase::kGravado | ffReadOnly,
         .OnGetText = simNao},
        {.FieldName = "DataRecebimento", .Origin = dataRec.constData(), .DataType = ftDate,
         .DisplayLabel = "Data do recebimento", .Flags = ffReadOnly},
        {.FieldName = "HoraRecebimento", .Origin = horaRec.constData(), .DataType = ftTime,
         .DisplayLabel = "Hora do recebimento", .Flags = ffReadOnly, .OnGetText = hora},
        {.FieldName = "UsuarioRecebimento", .Origin = "UsuarioRec.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Usuário que recebeu", .Flags = ffReadOnly},
    });
    // clang-format on
}

// Adds the reversal's fields, all for display. They read from the aliases Estorno and
// UsuarioEstorno, which the form's header joins have to provide.
void TFBaseRemessa::AdicionarCamposEstorno()
{
    const auto hora = [](Field& f, QString& texto, bool exibir) { GetEvento().HoraGetText(f, texto, exibir); };
    // clang-format off
    dsMestre->Metadata().AddFields({
        {.FieldName = "Estorno_Data", .Origin = "Estorno.DataEstorno", .DataType = ftDate,
         .DisplayLabel = "Data do estorno", .Flags = ffReadOnly},
        {.FieldName = "Estorno_Hora", .Origin = "Estorno.HoraEstorno", .DataType = ftTime,
         .DisplayLabel = "Hora do estorno", .Flags = ffReadOnly, .OnGetText = hora},
        {.FieldName = "Estorno_Obs", .Origin = "Estorno.Obs", .DataType = ftString, .Size = 50,
         .DisplayLabel = "Motivo do estorno", .Flags = ffReadOnly},
        {.FieldName = "Estorno_Usuario", .Origin = "UsuarioEstorno.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Usuário que estornou", .Flags = ffReadOnly},
    });
    // clang-format on
}

// These rows show fields by name, so the header must have an Id field and the ones
// AdicionarCamposSituacao declares.
std::vector<TKyLayoutRow> TFBaseRemessa::LinhasSituacao()
{
    // clang-format off
    return {
        LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
        LinhaLeitura({.Name = "edtDataRemessa", .Field = "DataRemessa", .Caption = "Data da remessa", .Width = 11,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtHoraRemessa", .Field = "HoraRemessa", .Caption = "Hora da remessa", .Width = 9,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtDataRecebimento", .Field = "DataRecebimento", .Caption = "Data rec.", .Width = 11,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtHoraRecebimento", .Field = "HoraRecebimento", .Caption = "Hora rec.", .Width = 9,
                      .Beside = true}),
    };
    // clang-format on
}

// Depends on AdicionarCamposEstorno in the same way: its four fields must be in the header's
// description.
TKyLayoutRow TFBaseRemessa::GrupoEstorno()
{
    // clang-format off
    return {.Kind = ckGroup, .Name = "grpEstorno", .Caption = " Estorno ", .Rows = {
        LinhaLeitura({.Name = "edtEstorno_Data", .Field = "Estorno_Data", .Caption = "Data", .Width = 11}),
        LinhaLeitura({.Name = "edtEstorno_Hora", .Field = "Estorno_Hora", .Caption = "Hora", .Width = 9,
                      .Beside = true}),
        LinhaLeitura({.Name = "edtEstorno_Usuario", .Field = "Estorno_Usuario", .Caption = "Usuário",
                      .Beside = true}),
        LinhaLeitura({.Name = "edtEstorno_Obs", .Field = "Estorno_Obs", .Caption = "Motivo"}),
    }};
    // clang-format on
}

void TFBaseRemessa::LigarGuardas(std::initializer_list<TKyZDataSet*> Detalhes)
{
    // The pending state is read again before every change, and under the shipment's lock in the
    // write's own transaction.
    const auto guarda = [this](DataSet&) { VerificarAlterar(); };
    // Same check with the signature of BeforeUpdate, which fires when the change is written;
    // another user may have confirmed the shipment since editing began.
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) { VerificarAlterar(); };
    FEventos.Ligar(dsMestre->BeforeEdit, guarda);
    FEventos.Ligar(dsMestre->BeforeUpdate, guardaNaGravacao);
    // Copied because the handler below outlives the call, while an initializer_list does not own
    // its elements.
    const std::vector<TKyZDataSet*> detalhes(Detalhes);
    FEventos.Ligar(dsMestre->BeforeDelete, [this, detalhes](DataSet&) {
        // The check precedes the removal of the details, so a refused delete leaves the items in
        // place. The details go before the header they refer to.
        VerificarAlterar();
        ExcluirTudo(TDataSetArray(detalhes.begin(), detalhes.end()));
    });
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        const TKySession& s = GetSession();
        const QString p = QLatin1String(FForma.PrefixoSecao);
        // A new shipment starts at the session's own stock point, with Id, code and name set
        // together.
        dsMestre->ForceValue(p + QStringLiteral("_Id"), Variant(s.GetAsInteger(QStringLiteral("Seccionamento_Id"))));
        dsMestre->ForceValue(p + QStringLiteral("_Codigo"),
                             Variant(s.GetAsString(QStringLiteral("Seccionamento_Codigo"))));
        dsMestre->ForceValue(p + QStringLiteral("_Nome"), Variant(s.GetAsString(QStringLiteral("Seccionamento_Nome"))));
        // Called last, so a form's own defaults can build on the stock point or replace it.
        NovaRemessa();
    });
    for (TKyZDataSet* ds : detalhes) {
        // Adding an item changes the shipment too, so details are guarded on insert as well. The
        // header has no such guard, as a new shipment has no stored state to check.
        FEventos.Ligar(ds->BeforeInsert, guarda);
        FEventos.Ligar(ds->BeforeEdit, guarda);
        FEventos.Ligar(ds->BeforeDelete, guarda);
        FEventos.Ligar(ds->BeforeUpdate, guardaNaGravacao);
    }
}

// Gives the Id of the stored shipment, or 0 when the header is closed, empty or still being
// inserted. Callers take 0 as "nothing in the database yet"; a header in edit state still gives
// its Id.
int TFBaseRemessa::RemessaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

void TFBaseRemessa::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // Forms without a receipt page leave pagRec null. The Id test comes first, so the date is read
    // only when there is a stored record; until the shipment is received the page stays disabled.
    if (pagRec)
        pagRec->setPageEnabled(RemessaAtual() != 0 && !dsMestre->FieldByName("DataRecebimento").IsNull());
}

// Refuses a change to a shipment that is no longer pending, by letting the exception of
// VerificarPendente through. A header not yet stored passes at once.
void TFBaseRemessa::VerificarAlterar()
{
    const int id = RemessaAtual();
    if (id == 0)
        return;
    SqlConnection& c = *dsMestre->Connection();
    try {
        estoque::VerificarPendente(c, FForma.Tabela, id);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        // The refusal usually means the screen is out of date, so the record is read again to show
        // its present state. This is skipped while the header is being edited, to keep the user's
        // input, and inside a transaction, where the write is still under way.
        if (dsMestre->State() == TDataSetState::dsBrowse && !c.InTransaction())
            dsMestre->RefreshRecord();
        throw;
    }
}

// Sums the ranges in the database and not in the grid, so the total covers stored items. Items 1
// to 50 and 101 to 150 give 50 + 50 = 100.
void TFBaseRemessa::AtualizarQtdTotal()
{
    if (!edtItemQtdTotal)
        return;
    const int id = RemessaAtual();
    // Without a stored shipment the total is 0 and no query is sent. COALESCE covers a shipment
    // with no items, whose SUM would be null.
    const long long total =
        id == 0 ? 0
                : KyScalar(*dsMestre->Connection(),
                           QStringLiteral("SELECT COALESCE(SUM(NumeroFinal - NumeroInicial + 1), 0) FROM %1"
                                          " WHERE %2_Id = :Id")
                               .arg(FItem, QLatin1String(FForma.Tabela)),
                           {{"Id", id}})
                      .toInt64();
    edtItemQtdTotal->setText(FormatFloat(QStringLiteral("#,##0"), double(total)));
}

// Runs when the popup is about to open and when the items page is entered; the second case is for
// the navigator button, which is visible without the popup.
void TFBaseRemessa::AtualizarMenu()
{
    remessaBase::seguir(mniConsRemessa, FItemConsulta);
    remessaBase::seguir(navItemConsProdutoIndividual, QStringLiteral("mniConsProdutoIndividual"));
}

// Looks for items that stop a confirmation and shows the first kind found; the second query does
// not run when the first has rows. Fechar is called just before a list appears, so the wait window
// does not cover it. A true result makes mniConfirmarClick give up.
bool TFBaseRemessa::ListarRecusas(TBaseOperacoesRemessa& Remessa, int Id, const std::function<void()>& Fechar)
{
    if (const auto itens = Remessa.ForaDePacotesInteiros(Id); !itens.empty()) {
        Fechar();
        return ListarItensFora(itens);
    }
    if (const auto itens = Remessa.Indisponiveis(Id); !itens.empty()) {
        Fechar();
        return ListarItensIndisponiveis(itens);
    }
    return false;
}

void TFBaseRemessa::mniConfirmarClick()
{
    // Saved first, because the checks and the confirmation work from the Id on stored data, and
    // unsaved edits would be left out of them.
    SalvarTudo({dsMestre});
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    const auto r = Operacoes();
    // Asked before the question so that a hopeless case is refused early, and again after it,
    // because the shipment may change while the message waits for an answer.
    r->VerificarConfirmacao(id);
    if (MessageDlgDef(estoque::SConfirmarRegistro, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    r->VerificarConfirmacao(id);
    {
        // Lives in its own block, so the wait window is gone before AposConfirmar and the question
        // about the guide.
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        // The destination's contract at the date the header shows, before the server's moment
        // replaces it.
        if (FForma.VerificarContrato)
            DM->VerificarSeccionamentoContrato(dsMestre->FieldByName("Destino_Codigo").AsString(),
                                               dsMestre->FieldByName("DataRemessa").AsDateTime());
        // Leaving here has changed nothing: the shipment is still pending and the user can correct
        // the items.
        if (ListarRecusas(*r, id, [&espera] { espera.Close(); }))
            return;
        try {
            // The step that changes the shipment; what precedes it in this method, apart from the
            // initial save, checks or asks.
            r->Confirmar(id);
        } catch (...) {
            // The wait window is closed before the error is shown. Pending edits are then dropped
            // so that the record can be read again, and the original exception goes on to the
            // caller.
            espera.Close();
            if (dsMestre->IsEditing())
                dsMestre->Cancel();
            dsMestre->RefreshRecord();
            throw;
        }
    }
    // Brings in what the confirmation stored, such as the date and time it replaced, before the
    // form's own follow-up runs.
    dsMestre->RefreshRecord();
    AposConfirmar(id);
    if (FForma.OferecerGuia
        && MessageDlgDef(QStringLiteral("Confirma a impressão da guia de remessa?"), mtConfirmation, {mbYes, mbNo},
                         mbYes)
               == mrYes)
        imprimirGuia(id);
}

void TFBaseRemessa::mniEstornarClick()
{
    VerificarRegistro();
    const int id = RemessaAtual();
    const auto r = Operacoes();
    // Runs on each way out from here on, whether the user cancels, a check refuses or the reversal
    // succeeds, so the screen shows the stored state without repeating the refresh at each return.
    const auto reler = qScopeGuard([this] {
        dsMestre->RefreshRecord();
        HabilitarPaginas();
    });
    r->VerificarEstorno(id);
    TKyEditDlg motivo;
    motivo.setTitle(QString::fromUtf8(FForma.TituloEstorno));
    motivo.setCaption(QStringLiteral("Informe o motivo"));
    // Matches the size declared for Estorno_Obs, the field that later displays this reason.
    motivo.setMaxLength(50);
    motivo.setEditWidth(300);
    motivo.setRequired(true);
    // The password is asked only after a reason was accepted; cancelling either window ends the
    // command with nothing reversed.
    if (!motivo.Execute() || !ExecutarConfSenhaDlg())
        return;
    // Repeated because the two windows may have stayed open for a while and the shipment may have
    // moved on meanwhile.
    r->VerificarEstorno(id);
    // The form's own chance to refuse; true stops here, before the reversal is made.
    if (RecusarEstorno(*r, id))
        return;
    r->Estornar(id, motivo.Value());
}

// Prints without checking the shipment's state: the callers do, one having just confirmed it and
// the other testing Confirmada first.
void TFBaseRemessa::imprimirGuia(int Id)
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(FForma.Guia);
    rs.ParamByName(QLatin1String(FForma.ParametroGuia)).setAsInteger(Id);
    rs.Execute();
}

void TFBaseRemessa::mniImprimirClick()
{
    // Unsaved changes are settled first, so the guide is not printed from data that differs from
    // the screen. Then a missing shipment and an unconfirmed one are refused, in that order, since
    // Confirmada cannot be read without a record.
    VerificarSalvar();
    if (RemessaAtual() == 0)
        RaiseError(estoque::SNenhumRegistro);
    if (dsMestre->FieldByName("Confirmada").AsInteger() == 0)
        RaiseError(estoque::SNaoConfirmado);
    imprimirGuia(RemessaAtual());
}

void TFBaseRemessa::navItemLimparClick()
{
    // The default answer is No, so pressing Enter by reflex does not empty the shipment.
    if (MessageDlgDef(QStringLiteral("Deseja excluir todos registros?"), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    TKyWaitDlg espera;
    espera.Show(estoque::SAguardeProcessando);
    // Only the items are passed, so the header stays and can be filled again.
    ExcluirTudo({dsItem});
}

// Opens the product query already filled with the current item's code and number range, and
// refuses when there is no item to take them from.
void TFBaseRemessa::navItemConsProdutoIndividualClick()
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    ExibirConsProdutoIndividual(dsItem->FieldByName("Produto_Codigo").AsString(),
                                dsItem->FieldByName("NumeroInicial").AsInt64(),
                                dsItem->FieldByName("NumeroFinal").AsInt64());
}

void TFBaseRemessa::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItem)
        AtualizarMenu();
    if (!dtsRecItem)
        return;
    if (ToPage == pagRec) {
        // Queried anew on entering the page, so receipts made since the last visit appear. The
        // columns are labelled before the grid gets the dataset.
        QRecItem = KyOpenQuery(*dsMestre->Connection(), SqlRecItem(), {{"Remessa_Id", RemessaAtual()}});
        estoque::RotularCampos(*QRecItem, RotulosRecItem());
        dtsRecItem->setDataSet(QRecItem.get());
    } else if (QRecItem) {
        // The source lets go before the query is destroyed; the other order would leave the grid
        // on a deleted dataset.
        dtsRecItem->setDataSet(nullptr);
        QRecItem.reset();
    }
}

// Builds the details query from a form's description. Cabecalho lands between two columns, so when
// given it must end with a comma, as in " T.Serie,"; Colunas must not be empty and must not end
// with one. Juncoes has to define the aliases those columns use, other than UsuarioRec, which is
// joined here.
void MostrarDetalhesRemessa(const TDetalhesRemessa& Detalhes, int Id, const QString& Titulo, const QString& SubTitulo)
{
    const QString t = QLatin1String(Detalhes.Tabela);
    // The texts are substituted in a single arg call, so a percent sign inside one of them is not
    // taken for a placeholder. The receiver is a left join, since a shipment still on its way has
    // none.
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT %1.Id,%2 %1.DataRemessa, %1.HoraRemessa, %3,
               %4 AS UsuarioRemessa,
               %1.DataRecebimento, %1.HoraRecebimento, UsuarioRec.Nome AS UsuarioRecebimento
          FROM %1 %5
          LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = %1.Usuario_Id_Recebimento
         WHERE %1.Id = :Id)")
                                   .arg(t, QString::fromUtf8(Detalhes.Cabecalho), QString::fromUtf8(Detalhes.Colunas),
                                        estoque::SqlUsuarioConfirmacao(Detalhes.Tabela, t + QStringLiteral(".Id")),
                                        QString::fromUtf8(Detalhes.Juncoes)),
                               {{"Id", Id}});
    MostrarDetalhesRemessa(*q, Detalhes.Rotulos, Detalhes.Largura, Detalhes.Altura, Titulo, SubTitulo);
}

void MostrarDetalhesRemessa(DataSet& Remessa, std::initializer_list<estoque::TRotuloCampo> Rotulos, int Largura,
                            int Altura, const QString& Titulo, const QString& SubTitulo)
{
    // An Id that matches nothing gives the usual "no record" message instead of an empty window.
    if (Remessa.IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    estoque::RotularCampos(Remessa, Rotulos);
    ConsultaRegistroDlg(&Remessa, Largura, Altura, Titulo, SubTitulo);
}

// Finds the trip for the line, direction, date and time in Dados and writes it back there. The
// result separates fields still missing from a search that found nothing, so the caller can stay
// quiet in the first case and complain in the second.
TViagemResolvida ResolverViagemHorario(TKyZDataSet& Dados, const char* Data, const char* Hora, bool Intermediaria)
{
    // Cleared before anything is tested, so that a trip found for earlier values does not remain
    // beside a changed date or time.
    Dados.ForceValue(QStringLiteral("Viagem_Id"), Variant::null());
    Dados.ForceValue(QStringLiteral("Viagem_Descricao"), Variant::null());
    const Field& linha = Dados.FieldByName("Linha_Codigo");
    const Field& data = Dados.FieldByName(Data);
    const Field& hora = Dados.FieldByName(Hora);
    const Field& sentido = Dados.FieldByName("Horario_Sentido");
    // The direction is tested as text, so an empty string counts as missing just as a null does.
    if (linha.IsNull() || data.IsNull() || hora.IsNull() || sentido.AsString().isEmpty())
        return TViagemResolvida::Incompleta;
    // Several trips may match; ordering by Id with a limit of 1 makes the choice repeatable, so of
    // trips 40 and 52 it takes 40. Intermediaria narrows the search to trips marked as such.
    const auto q = KyOpenQuery(*Dados.Connection(),
                               QStringLiteral(R"(
        SELECT Viagem.Id, Func_ViagemDescricao(Viagem.Id) AS Descricao, Viagem.TipoVeiculo_Id
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = :Linha AND Horario.Sentido = :Sentido AND Viagem.DataSaida = :Data
           AND Viagem.HoraSaida = :Hora%1
         ORDER BY Viagem.Id
         LIMIT 1)")
                                   .arg(Intermediaria ? QStringLiteral(" AND Viagem.Intermediaria <> 0") : QString()),
                               {{"Linha", linha.AsString()},
                                {"Sentido", sentido.AsString()},
                                {"Data", data.Value(), ftDate},
                                {"Hora", hora.Value(), ftTime}});
    if (q->IsEmpty())
        return TViagemResolvida::NaoEncontrada;
    Dados.ForceValue(QStringLiteral("Viagem_Id"), q->FieldByName("Id").Value());
    Dados.ForceValue(QStringLiteral("Viagem_Descricao"), q->FieldByName("Descricao").Value());
    // The vehicle type is optional in Dados: datasets without the field are accepted, and it is
    // written only when a trip was found.
    if (Dados.FindField(QStringLiteral("TipoVeiculo_Id")))
        Dados.ForceValue(QStringLiteral("TipoVeiculo_Id"), q->FieldByName("TipoVeiculo_Id").Value());
    return TViagemResolvida::Encontrada;
}
