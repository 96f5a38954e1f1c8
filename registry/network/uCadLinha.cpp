/*
 * Maintains a transport line and the data that hangs from it, spread over wizard pages with the
 * line's own record as master. The constructor builds widgets and data sets, FormCreate ties pages
 * to data sets, and Preparar describes the fields and opens the master. Typed codes and search
 * buttons both end by writing an id together with its display columns, so the names on screen
 * agree with the key that is saved. Changes in the master row flow through dtsMestreDataChange to
 * HabilitarPaginas, which decides the pages that can be entered. Prefix changes ask for the user's
 * password and are logged with the row.
 */
#include "uCadLinha.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "KyZQuery.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCadRota.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRedeFormularios.h"

#include <QAction>
#include <QFileInfo>

namespace {

// Compared with PoderConcedente_Descricao by plain equality, case included, so the BP-e group on
// the first page depends on the exact text stored for the authority.
const QString SAutoridadeBPe = QStringLiteral("AGEMS");
// Shared by both password checks in dsPrefixoBeforePost, where raising it stops the post.
const QString SSenhaNaoConfere =
    QStringLiteral("A senha digitada nao confere com o Usuário Logado!Alteração não permitida");

// Names the line types for which HabilitarPaginas switches off the Estadual and Recurso pages.
// Case is ignored, so "ENCOMENDA" counts too; "Rodoviário", an empty type or an unknown one gives
// false and leaves those pages available.
bool tipoSemEstaduais(const QString& tipo)
{
    return tipo.compare(QStringLiteral("Encomenda"), Qt::CaseInsensitive) == 0
           || tipo.compare(QStringLiteral("Fretamento"), Qt::CaseInsensitive) == 0;
}

// The password typed again for a prefix change, checked against the session's login and never
// kept: true when it matches.
bool conferirSenhaPrefixo(const QString& titulo)
{
    TKyEditDlg dlg;
    dlg.setTitle(titulo);
    dlg.setCaption(QStringLiteral("Senha:"));
    dlg.setPasswordChar(QLatin1Char('*'));
    QString senha;
    // Cancelling leaves senha empty, which the test below treats the same as a wrong password.
    if (dlg.Execute())
        senha = dlg.Value();
    TKyUserControl* controle = UserControl();
    // Evaluated left to right: an empty password or an absent user control settles the answer as
    // false before ConfereSenha is reached, so a null pointer is never followed. The login comes
    // from the session, so it is the logged-in user's password that has to be typed.
    const bool ok = !senha.isEmpty() && controle
                    && controle->ConfereSenha(GetSession().GetAsString(QStringLiteral("Usuario_Login")), senha);
    // Has to run for a match and a mismatch alike, which is why the result is held in ok instead
    // of being returned directly.
    ApagarSenha(senha);
    return ok;
}

} // namespace

// Builds the form's parts; connections, fields and master links are set later by Preparar. The
// data sets and sources are created with this form as parent, so Qt's object tree frees them with
// it and they must not be deleted by hand. Widgets that other methods need are handed back through
// .Into, while the rest are reached only through the field they show.
TFCadLinha::TFCadLinha(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadLinha"));
    setWindowTitle(QStringLiteral("Linhas"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de linhas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Identificação", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCodigo", .Field = "Codigo", .Caption = "Código", .Width = 8, .Beside = true,
             .StrZero = 5, .Into = &edtCodigo},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 16, .Beside = true,
             .Items = {"Rodoviário", "Encomenda", "Fretamento"}, .Style = csDropDownList},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFCadLinha::edtEmpresa_CodigoButtonClick), .StrZero = 5},
            {.Kind = ckEdit, .Name = "edtEmpresa_Nome", .Field = "Empresa_NomeUsual", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtPoderConcedente_Id", .Field = "PoderConcedente_Id",
             .Caption = "Poder concedente", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFCadLinha::edtPoderConcedente_IdButtonClick)},
            {.Kind = ckEdit, .Name = "edtPoderConcedente_Descricao", .Field = "PoderConcedente_Descricao",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboBox, .Name = "cbxSentido", .Field = "Sentido", .Caption = "Sentido", .Width = 12,
             .Items = {"Norte", "Sul", "Leste", "Oeste"}, .Style = csDropDownList},
            {.Kind = ckComboBox, .Name = "cbxSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 14,
             .Beside = true, .Items = {"Normal", "Desativada"}, .Style = csDropDownList},
            {.Kind = ckComboBox, .Name = "cbxAproveitamentoSimultaneo", .Field = "AproveitamentoSimultaneo",
             .Caption = "Aproveitamento simultâneo", .Width = 18, .Beside = true,
             .Items = {"Nenhum", "Trecho exato", "Trecho a trecho"}, .Style = csDropDownList},
            {.Kind = ckComboEdit, .Name = "edtSeccInicial_Codigo", .Field = "SeccInicial_Codigo", .Caption = "Origem",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtSecc_CodigoButtonClick("SeccInicial"); },
             .StrZero = 4},
            {.Kind = ckEdit, .Name = "edtSeccInicial_Nome", .Field = "SeccInicial_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccFinal_Codigo", .Field = "SeccFinal_Codigo", .Caption = "Destino",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtSecc_CodigoButtonClick("SeccFinal"); },
             .StrZero = 4},
            {.Kind = ckEdit, .Name = "edtSeccFinal_Nome", .Field = "SeccFinal_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpICMS",
             .Caption = " Calcular as tarifas de ida e volta iguais, considerando a alíquota de ICMS da UF abaixo "
                        "(opcional) ",
             .Rows = {
                 {.Kind = ckComboEdit, .Name = "edtUF_ICMS_Sigla", .Field = "UF_ICMS_Sigla", .Caption = "Sigla",
                  .Width = 6, .OnButtonClick = EventoDe(this, &TFCadLinha::edtUF_ICMS_SiglaButtonClick),
                  .CharCase = ecUpperCase, .Into = &edtUF_ICMS_Sigla},
                 {.Kind = ckEdit, .Name = "edtUF_ICMS_Nome", .Field = "UF_ICMS_Nome", .Caption = "Nome", .Beside = true,
                  .ReadOnly = true, .TabStop = false},
                 {.Kind = ckEdit, .Name = "edtUF_ICMS_Aliquota", .Field = "UF_ICMS_Aliquota",
                  .Caption = "Alíquota do ICMS", .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
             }, .Into = &grpICMS},
            {.Kind = ckGroup, .Name = "grpSistemaMonitora", .Caption = "  Informação adicional  ",
             .Rows = {{.Kind = ckEdit, .Name = "edtBPeDescricao", .Field = "BPeDescricao",
                       .Caption = "Descrição BP-e"}}, .Into = &grpSistemaMonitora},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The Field argument is dropped: whichever field changed, the state of the whole page is
    // worked out again.
    KyConnect(dtsMestre, &DataSource::dataChange, this, [this](Field*) { dtsMestreDataChange(); });

    dsPrefixo = new TKyZDataSet(this);
    dsPrefixo->setObjectName(QStringLiteral("dsPrefixo"));
    // Has to exist before the page is built, because MontarPagina takes it as .Source for the
    // navigator and the grid.
    dtsPrefixo = new TKyDataSource(dsPrefixo, this);
    dtsPrefixo->setObjectName(QStringLiteral("dtsPrefixo"));
    pagPrefixo =
        MontarPagina(this, {.Name = "pagPrefixo",
                            .Title = "Prefixos",
                            .Subtitle = "Cadastro e manutenção de prefixos para a linha.",
                            .Source = dtsPrefixo,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navPrefixo",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid,
                                      .Name = "grdPrefixo",
                                      .Hint = "Pressione SHIFT+F3 para localizar",
                                      .Into = &grdPrefixo}}});
    // Ativo is an integer column treated as a yes/no value, 1 for yes and 0 for no.
    grdPrefixo->setBooleanFields({QStringLiteral("Ativo=1,0")});
    grdPrefixo->OnEditButtonClick = [this](TDBGrid&) { grdPrefixoEditButtonClick(); };

    dsLinhaRota = new TKyZDataSet(this);
    dsLinhaRota->setObjectName(QStringLiteral("dsLinhaRota"));
    // The route page works on two data sets. FormCreate links dsLinhaRota to the page, but the
    // source for the controls sits on the client data set, so edits made on screen land here
    // first. That is why leaving the page and closing the form both go through
    // VerificarSalvarLinhaRota.
    cdsLinhaRota = new TKyClientDataSet(this);
    cdsLinhaRota->setObjectName(QStringLiteral("cdsLinhaRota"));
    dtsLinhaRota = new TKyDataSource(cdsLinhaRota, this);
    dtsLinhaRota->setObjectName(QStringLiteral("dtsLinhaRota"));
    dsVia = new TKyZDataSet(this);
    dsVia->setObjectName(QStringLiteral("dsVia"));
    dtsVia = new TKyDataSource(dsVia, this);
    dtsVia->setObjectName(QStringLiteral("dtsVia"));
    dsEstadual = new TKyZDataSet(this);
    dsEstadual->setObjectName(QStringLiteral("dsEstadual"));
    dtsEstadual = new TKyDataSource(dsEstadual, this);
    dtsEstadual->setObjectName(QStringLiteral("dtsEstadual"));
    dsItinerario = new TKyZDataSet(this);
    dsItinerario->setObjectName(QStringLiteral("dsItinerario"));
    dtsItinerario = new TKyDataSource(dsItinerario, this);
    dtsItinerario->setObjectName(QStringLiteral("dtsItinerario"));
    dsKmPiso = new TKyZDataSet(this);
    dsKmPiso->setObjectName(QStringLiteral("dsKmPiso"));
    dtsKmPiso = new TKyDataSource(dsKmPiso, this);
    dtsKmPiso->setObjectName(QStringLiteral("dtsKmPiso"));
    dsAdicional = new TKyZDataSet(this);
    dsAdicional->setObjectName(QStringLiteral("dsAdicional"));
    dtsAdicional = new TKyDataSource(dsAdicional, this);
    dtsAdicional->setObjectName(QStringLiteral("dtsAdicional"));
    qryVigenciaTarifa = new TKyZReadOnlyQuery(this);
    qryVigenciaTarifa->setObjectName(QStringLiteral("qryVigenciaTarifa"));
    // Called once the data sets and sources above exist, so the pages built here can be bound to
    // them.
    construirPaginasItinerario();
    construirPaginasExtras();
    construirMenuLinha();
}

TFCadLinha::~TFCadLinha() = default;

// Registers which data sets belong to which page and then prepares the data. The links come first
// so that they are in place when Preparar opens the master and its events start to run.
void TFCadLinha::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FAtualizandoItinerario = false;
    // Only paPost here: the master is opened by Preparar and not by its page, since the detail
    // pages depend on its current row. The details below are also opened and closed with their
    // page.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagPrefixo, {dsPrefixo}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagLinhaRota, {dsLinhaRota}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagVia, {dsVia}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagItinerario, {qryVigenciaTarifa, dsItinerario}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagEstadual, {dsEstadual}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagRecurso, {dsRecurso}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagPracaPedagio, {dsPracaPedagio}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagAproveitamentoSimultaneo, {dsAproveitamento}, {paOpen, paClose, paPost});
    // Without this right the page gets no link, so entering it would open no data.
    // HabilitarPaginas tests the same right to hide the page, and the two checks must stay alike.
    if (DM->ActionList.Permitido("actPermitirCadastrarItinerariosEspeciais"))
        FPageLinks->Add(pagItinerarioEspecial, {cdsItinerarioEspecial}, {paOpen, paClose, paPost});
    mniClonarLinha->setEnabled(DM->ActionList.Permitido("actPermitirClonarLinha"));
    FAtualizandoPracaPedagio = false;
    Preparar();
}

// Returns 0 for "no line", whether the data set is closed or has no row, so callers need not look
// at its state themselves.
int TFCadLinha::Linha_Id() const
{
    return dsMestre->Active() && !dsMestre->IsEmpty() ? dsMestre->FieldByName("Id").AsInteger() : 0;
}

// Gives the authority that limits the vehicle lookup and search of the prefix grid; 0 again means
// there is none.
int TFCadLinha::PoderConcedente_Id() const
{
    return dsMestre->Active() && !dsMestre->IsEmpty() ? dsMestre->FieldByName("PoderConcedente_Id").AsInteger() : 0;
}

// Does nothing without a current line, and tests the data module pointer before following it.
void TFCadLinha::invalidarHorarios()
{
    if (Linha_Id() != 0 && DM)
        DM->InvalidarHorarioCache();
}

// The master is prepared first, since prepararPrefixo takes its connection and links to dtsMestre.
// It is opened only after all the prepare steps, so that handlers and detail links are in place
// when its AfterOpen fires.
void TFCadLinha::Preparar()
{
    TFBaseAssDBMap::Preparar();
    prepararMestre();
    prepararPrefixo();
    prepararItinerarios();
    prepararExtras();
    dsMestre->Open();
    HabilitarPaginas();
}

void TFCadLinha::prepararMestre()
{
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Written as a subquery because it is joined twice, once for each company column of the line.
    // Its inner join keeps only people with a PessoaEmpresa row, while the LEFT JOINs around it
    // still return a line whose company is not found there, with null names.
    const QString empresas =
        QStringLiteral("(SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, PessoaEmpresa.Codigo FROM Pessoa"
                       "    JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id)");
    const QString juncoes =
        QStringLiteral("LEFT JOIN   ") + empresas + QStringLiteral(" AS Empresa ON Empresa.Id = Linha.Pessoa_Id\n")
        + QStringLiteral("LEFT JOIN   ") + empresas
        + QStringLiteral(" AS EmpresaAnterior ON EmpresaAnterior.Id = Linha.EmpresaAnterior_Id\n"
                         "LEFT JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id\n"
                         "LEFT JOIN Seccionamento SeccInicial ON SeccInicial.Id = Linha.SeccionamentoOrigem_Id\n"
                         "LEFT JOIN Seccionamento SeccFinal ON SeccFinal.Id = Linha.SeccionamentoDestino_Id\n"
                         "LEFT JOIN UF UF_ICMS ON UF_ICMS.Id = Linha.UF_Id_ICMS");
    // The constData() pointer passed below leads into this buffer, so the array has to stay alive
    // at least until Describe returns.
    const QByteArray juncoesUtf8 = juncoes.toUtf8();
    // Makes the handler for a typed section code: "SeccInicial" yields SeccInicial_Id,
    // SeccInicial_Codigo and SeccInicial_Nome. The handler keeps the bare pointer and runs long
    // after this method has ended, so pass only string literals.
    const auto secao = [this](const char* prefixo) {
        return [this, prefixo](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(prefixo);
            GetEvento().SeccionamentoSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                             p + QStringLiteral("_Nome"), texto, false);
        };
    };
    // Same pattern for companies, with a fourth column for the usual name. The bare pointer is
    // kept here too, so the rule about literals also holds.
    const auto empresa = [this](const char* prefixo) {
        return [this, prefixo](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(prefixo);
            GetEvento().EmpresaSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                       p + QStringLiteral("_Nome"), p + QStringLiteral("_NomeUsual"), texto);
        };
    };
    // The filter below matches nothing, as the key Id is never null, so the form starts without a
    // line until a search or an insert supplies one. Columns flagged with editado are the ones
    // written to Linha; the joined code columns lack the insert and modify flags and serve to find
    // the id stored beside them.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Linha", .Joins = juncoesUtf8.constData(), .Filter = "Linha.Id IS NULL",
                                   .Order = "Linha.Id"}, {
        {.FieldName = "Id", .Origin = "Linha.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Alignment = faRight,
         .DisplayLabel = "Código", .Flags = editado | ffRequired},
        {.FieldName = "Empresa_Id", .Origin = "Linha.Pessoa_Id", .DataType = ftInteger, .DisplayLabel = "Id da empresa",
         .Flags = editado | ffRequired},
        {.FieldName = "Empresa_Codigo", .Origin = "Empresa.Codigo", .DataType = ftString, .Alignment = faRight,
         .DisplayLabel = "Código da empresa", .Flags = ffRequired, .OnSetText = empresa("Empresa")},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Empresa_NomeUsual", .Origin = "Empresa.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "PoderConcedente_Id", .Origin = "Linha.PoderConcedente_Id", .DataType = ftInteger,
         .DisplayLabel = "Poder concedente", .Flags = editado | ffRequired,
         .OnSetText = [this](Field& f, const QString& texto) {
             // Comes before the lookup, so a line that has prefixes is refused even when the typed
             // id is valid.
             VerificarAlterarPoderConcedente();
             GetEvento().LookupSetText(f, dsMestre->FieldByName("PoderConcedente_Descricao"), QStringLiteral("Id"),
                                       QStringLiteral("Descricao"), QStringLiteral("PoderConcedente"), QString(), texto,
                                       QStringLiteral("Poder concedente não cadastrado ou indisponível: %d"));
         }},
        {.FieldName = "PoderConcedente_Descricao", .Origin = "PoderConcedente.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição do poder concedente", .Flags = ffReadOnly},
        {.FieldName = "Tipo", .Origin = "Linha.Tipo", .DataType = ftString, .DisplayLabel = "Tipo",
         .DefaultValue = "Rodoviário", .Flags = editado | ffRequired},
        {.FieldName = "Situacao", .Origin = "Linha.Situacao", .DataType = ftString, .DisplayLabel = "Situação",
         .DefaultValue = "Normal", .Flags = editado | ffRequired},
        {.FieldName = "SeccInicial_Id", .Origin = "Linha.SeccionamentoOrigem_Id", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString,
         .Alignment = faRight, .DisplayLabel = "Origem", .Flags = ffRequired, .OnSetText = secao("SeccInicial")},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da origem", .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Id", .Origin = "Linha.SeccionamentoDestino_Id", .DataType = ftInteger,
         .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString,
         .Alignment = faRight, .DisplayLabel = "Destino", .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = secao("SeccFinal")},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
        {.FieldName = "Sentido", .Origin = "Linha.Sentido", .DataType = ftString, .Flags = editado | ffRequired},
        {.FieldName = "UF_ICMS_Id", .Origin = "UF_Id_ICMS", .DataType = ftInteger, .Flags = editado},
        {.FieldName = "UF_ICMS_Sigla", .Origin = "UF_ICMS.Sigla", .DataType = ftString, .DisplayLabel = "UF do ICMS",
         .Flags = TKyMetaFieldFlags{}, .OnSetText = [this](Field&, const QString& texto) { ufIcmsSetText(texto); }},
        {.FieldName = "UF_ICMS_Nome", .Origin = "UF_ICMS.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da UF do ICMS", .Flags = ffReadOnly},
        {.FieldName = "UF_ICMS_Aliquota", .Origin = "UF_ICMS.ICMSSaida", .DataType = ftFloat,
         .DisplayFormat = "#,##0.00%", .DisplayLabel = "Alíquota do ICMS", .Flags = ffReadOnly},
        {.FieldName = "EmpresaAnterior_Id", .Origin = "Linha.EmpresaAnterior_Id", .DataType = ftInteger,
         .Flags = editado},
        {.FieldName = "EmpresaAnterior_Codigo", .Origin = "EmpresaAnterior.Codigo", .DataType = ftString,
         .Alignment = faRight, .Flags = TKyMetaFieldFlags{}, .OnSetText = empresa("EmpresaAnterior")},
        {.FieldName = "EmpresaAnterior_Nome", .Origin = "EmpresaAnterior.Nome", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "EmpresaAnterior_NomeUsual", .Origin = "EmpresaAnterior.NomeUsual", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "AproveitamentoSimultaneo", .Origin = "Linha.AproveitamentoSimultaneo", .DataType = ftString,
         .DisplayLabel = "Aproveitamento simultâneo", .Flags = editado | ffRequired},
        {.FieldName = "BPeDescricao", .Origin = "Linha.BPeDescricao", .DataType = ftString,
         .DisplayLabel = "Descrição do BP-e", .Flags = editado | ffRequired},
    });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) {
        // Run explicitly on open as well, so the controls match the new row, or the lack of one,
        // at once.
        dtsMestreDataChange();
        HabilitarPaginas();
    };
    dsMestre->AfterInsert = [this](DataSet&) { dsMestre->FocusFirstEditField(); };
    dsMestre->BeforeDelete = [this](DataSet&) { dsMestreBeforeDelete(); };
    // Cached schedules may have been built from the line as it was, so an update that is not an
    // insert asks for them to be dropped.
    dsMestre->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind != ukInsert)
            invalidarHorarios();
    };
}

// Raises an error when the line already has a prefix row. Each prefix refers to a vehicle
// registered for one authority (VeiculoPoderConcedente), so changing the authority would leave the
// prefixes pointing at vehicles of the old one. Typing an id and using the search button both pass
// through here.
void TFCadLinha::VerificarAlterarPoderConcedente()
{
    // While inserting, or with no row, the parameter is null. In SQL, Linha_Id = NULL matches no
    // row, so EXISTS gives 0 and the change is allowed.
    const Variant linha = dsMestre->State() == TDataSetState::dsInsert || dsMestre->IsEmpty()
                              ? Variant()
                              : dsMestre->FieldByName("Id").Value();
    if (KyScalar(*dsMestre->Connection(),
                 QStringLiteral("SELECT IF(EXISTS(SELECT 1 FROM PrefixoLinha WHERE Linha_Id = :Linha_Id), 1, 0)"),
                 {{"Linha_Id", linha}})
            .toInt()
        == 1)
        RaiseError(QStringLiteral("Não é permitido alterar o poder concedente."));
}

// Turns a typed state code into its id, name and ICMS rate. The text is trimmed and upper-cased
// first, so " ms " is looked up as "MS".
void TFCadLinha::ufIcmsSetText(const QString& Texto)
{
    const QString sigla = Texto.trimmed().toUpper();
    // Blank input is a valid answer because this state is optional. All four columns are emptied
    // together, so no name or rate stays behind without its id.
    if (sigla.isEmpty()) {
        for (const char* c : {"UF_ICMS_Id", "UF_ICMS_Sigla", "UF_ICMS_Nome", "UF_ICMS_Aliquota"})
            dsMestre->ForceValue(QLatin1String(c), Variant());
        return;
    }
    auto q = KyOpenQuery(*dsMestre->Connection(),
                         QStringLiteral("SELECT Id, Nome, ICMSSaida FROM UF WHERE Sigla = :Sigla"), {{"Sigla", sigla}});
    // Raised before any field is written, so a rejected code leaves the row as it was.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Unidade federativa não cadastrada ou indisponível: %1").arg(sigla));
    // ForceValue is used throughout because the name and rate are flagged read-only; of the four
    // columns, UF_ICMS_Id is the one saved with the line.
    dsMestre->ForceValue(QStringLiteral("UF_ICMS_Id"), q->FieldByName("Id").Value());
    dsMestre->ForceValue(QStringLiteral("UF_ICMS_Sigla"), Variant(sigla));
    dsMestre->ForceValue(QStringLiteral("UF_ICMS_Nome"), q->FieldByName("Nome").Value());
    dsMestre->ForceValue(QStringLiteral("UF_ICMS_Aliquota"), q->FieldByName("ICMSSaida").Value());
}

// Adapts the first page to the current row and then refreshes the page states. The early return
// covers a closed data set and one whose fields are not there yet.
void TFCadLinha::dtsMestreDataChange()
{
    if (!dsMestre->Active() || !dsMestre->FindField("Tipo"))
        return;
    const bool rodoviario =
        dsMestre->FieldByName("Tipo").AsString().compare(QStringLiteral("Rodoviário"), Qt::CaseInsensitive) == 0;
    // Only a "Rodoviário" line takes an ICMS state. For other types the box becomes read-only,
    // loses its button and cannot take the focus, but a value already stored is not cleared.
    edtUF_ICMS_Sigla->setReadOnly(!rodoviario);
    edtUF_ICMS_Sigla->setButtonVisible(rodoviario);
    edtUF_ICMS_Sigla->setFocusPolicy(rodoviario ? Qt::StrongFocus : Qt::NoFocus);
    const bool bpe = dsMestre->FieldByName("PoderConcedente_Descricao").AsString() == SAutoridadeBPe;
    grpSistemaMonitora->setVisible(bpe);
    // Overrides the ffRequired given in prepararMestre. The requirement has to follow the
    // visibility of the group: otherwise a line of another authority could be held back by an
    // empty field the user cannot see.
    dsMestre->FieldByName("BPeDescricao").setRequired(bpe);
    HabilitarPaginas();
}

void TFCadLinha::dtsMestreStateChange()
{
    TFBaseAssDBMap::dtsMestreStateChange();
    // The code can be typed only while the line is being inserted; for a saved line the box stays
    // read-only even in edit mode.
    edtCodigo->setReadOnly(dsMestre->State() != TDataSetState::dsInsert);
}

// Works out from the master row which pages can be entered. It runs after opens and data changes
// alike, so it must give the same result when repeated; the null checks skip a page that has not
// been built.
void TFCadLinha::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // A line being inserted counts too, even if the data set still reports itself empty.
    const bool linha = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    for (WizardPage* p : {pagPrefixo, pagLinhaRota, pagVia, pagItinerario})
        if (p)
            p->setPageEnabled(linha);
    // linha is tested first, which keeps Tipo from being read on a closed data set. Example: for a
    // "Fretamento" line the prefix and itinerary pages are on, but tipoSemEstaduais gives true, so
    // Estadual and Recurso go off; "Rodoviário" turns them on.
    const bool estaduais = linha && !tipoSemEstaduais(dsMestre->FieldByName("Tipo").AsString());
    if (pagEstadual)
        pagEstadual->setPageEnabled(estaduais);
    if (pagRecurso)
        pagRecurso->setPageEnabled(estaduais);
    if (pagItinerarioEspecial) {
        // Visibility depends on the right alone, while enabling also needs a line, so a user with
        // the right sees the page disabled until a line is loaded.
        const bool especiais = DM->ActionList.Permitido("actPermitirCadastrarItinerariosEspeciais");
        pagItinerarioEspecial->setPageVisible(especiais);
        pagItinerarioEspecial->setPageEnabled(especiais && linha);
    }
}

// Runs before the switch and can refuse it by setting ToPage to null. The order is fixed: the save
// check of the page being left, then the base class, then the preparation of the page being
// entered.
void TFCadLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Noted at the start because the last step of this method still needs to know which page was
    // left.
    FPaginaDeixada = Assistente->activePage();
    // Unsaved route changes are settled before anything else happens. When SeguirSemCancelar
    // returns false the switch is refused, and the route data stay loaded for the user to go on
    // with.
    if (FPaginaDeixada == pagLinhaRota && ToPage != pagLinhaRota
        && !SeguirSemCancelar([this] { VerificarSalvarLinhaRota(); })) {
        ToPage = nullptr;
        return;
    }
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    // The base class can refuse as well. Loading or clearing route data after that would alter a
    // page the user has not left.
    if (!ToPage)
        return;
    // Only the resources page is shown maximized: the flag is cleared for every target page and
    // set again just for that one.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    if (ToPage == pagLinhaRota)
        CarregarLinhaRota();
    if (ToPage == pagRecurso) {
        setWindowState(windowState() | Qt::WindowMaximized);
        // The view is laid anew: one column per field of the resources.
        cxGridRecurso->setDataSource(nullptr);
        cxGridRecurso->setDataSource(dtsRecurso);
    }
    if (ToPage == pagItinerario && tabDetalhes)
        tabDetalhes->setCurrentIndex(0);
    // Placed after both refusals, since clearing earlier would lose the route data of a page that
    // then stays open.
    if (FPaginaDeixada == pagLinhaRota && ToPage != pagLinhaRota)
        LimparLinhaRota();
}

void TFCadLinha::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
}

// Closing the form involves no page change, so the route page's save check is repeated here. When
// the base class has already refused, the check is skipped and its answer stands.
void TFCadLinha::FormCloseQuery(bool& CanClose)
{
    TFBaseAssDBMap::FormCloseQuery(CanClose);
    if (CanClose)
        CanClose = SeguirSemCancelar([this] { VerificarSalvarLinhaRota(); });
}

// A search that returns false leaves the row untouched. Otherwise the id, code and both names are
// written together, so none of them can disagree with Empresa_Id.
void TFCadLinha::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, true))
        return;
    ForcarEscolha(*dsMestre, {{"Empresa_Id", Variant(e.Id)},
                              {"Empresa_Codigo", Variant(e.Codigo)},
                              {"Empresa_Nome", Variant(e.Nome)},
                              {"Empresa_NomeUsual", Variant(e.NomeUsual)}});
}

// The check runs before the search opens, so the user is not sent to pick an authority that would
// then be refused.
void TFCadLinha::edtPoderConcedente_IdButtonClick()
{
    VerificarAlterarPoderConcedente();
    TPoderConcedente p;
    if (!GetBusca().PoderConcedente(p, true))
        return;
    // The row has to be in an editing state before it is written. The description is a read-only
    // field, hence ForceValue for it and setValue for the id.
    dsMestre->EnsureEditing();
    dsMestre->FieldByName("PoderConcedente_Id").setValue(Variant(p.Id));
    dsMestre->ForceValue(QStringLiteral("PoderConcedente_Descricao"), Variant(p.Descricao));
}

// One handler for both ends of the line: Prefixo is "SeccInicial" or "SeccFinal" and names the
// group of fields that receives the picked section.
void TFCadLinha::edtSecc_CodigoButtonClick(const char* Prefixo)
{
    TSeccionamento s;
    if (GetBusca().Seccionamento(s, false))
        forcarSecao(*dsMestre, QString::fromLatin1(Prefixo), s);
}

void TFCadLinha::edtUF_ICMS_SiglaButtonClick()
{
    TUF u;
    if (!GetBusca().UF(u))
        return;
    // Fills the same four columns as ufIcmsSetText, with the rate taken from the search result
    // instead of a query.
    ForcarEscolha(*dsMestre, {{"UF_ICMS_Id", Variant(u.Id)},
                              {"UF_ICMS_Sigla", Variant(u.Sigla)},
                              {"UF_ICMS_Nome", Variant(u.Nome)},
                              {"UF_ICMS_Aliquota", Variant(u.ICMSSaida)}});
}

void TFCadLinha::navMestreLocalizarClick()
{
    TLinha l;
    // A picked line with id 37 gives the filter "Linha.Id = 37", in place of the one from
    // prepararMestre that matches nothing. This is how an existing line gets loaded.
    if (GetBusca().Linha(l, false))
        Filtrar(dsMestre, QStringLiteral("Linha.Id = ") + QString::number(l.Id));
}

// ---- Prefixes

void TFCadLinha::prepararPrefixo()
{
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsPrefixo->setConnection(dsMestre->Connection());
    dsPrefixo->setIdField(QStringLiteral("Id"));
    dsPrefixo->setRefreshType(rtAll);
    // Detail link: the grid holds the rows whose Linha_Id equals the Id of the current line, so
    // its content depends on the row the master stands on.
    dsPrefixo->setMasterSource(dtsMestre);
    dsPrefixo->setMasterFields(QStringLiteral("Id"));
    dsPrefixo->setDetailFields(QStringLiteral("Linha_Id"));
    // clang-format off
    dsPrefixo->Metadata().Describe({.TableName = "PrefixoLinha",
        .Joins = "LEFT JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id\n"
                 "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id\n"
                 "LEFT JOIN TipoServicoBPe ON TipoServicoBPe.Id = TipoVeiculo.TipoServicoBPe_Id",
        .Order = "PrefixoLinha.Id"}, {
        {.FieldName = "Id", .Origin = "PrefixoLinha.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Linha_Id", .Origin = "PrefixoLinha.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "VeiculoPoderConcedente_Id", .Origin = "PrefixoLinha.VeiculoPoderConcedente_Id",
         .DataType = ftInteger, .Flags = editado | ffReadOnly | ffHide},
        {.FieldName = "TipoVeiculo_Id", .Origin = "TipoVeiculo.Id", .DataType = ftInteger, .DisplayLabel = "Veículo",
         .DisplayWidth = 7, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) { tipoVeiculoSetText(texto); }},
        {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
         .DisplayLabel = "Descrição do veículo", .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "TipoVeiculo_CategoriaZVD", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString,
         .DisplayLabel = "Categoria ZVD", .Flags = ffReadOnly},
        {.FieldName = "Prefixo", .Origin = "PrefixoLinha.Prefixo", .DataType = ftString, .DisplayLabel = "Prefixo VDQ",
         .Flags = editado},
        {.FieldName = "PrefixoANTT", .Origin = "PrefixoLinha.PrefixoANTT", .DataType = ftString,
         .DisplayLabel = "Prefixo SIGMA", .Flags = editado},
        {.FieldName = "DataHoraPrefixoANTT", .Origin = "PrefixoLinha.DataHoraPrefixoANTT", .DataType = ftDateTime,
         .DisplayLabel = "Data/hora reg. prefixo SIGMA", .DisplayWidth = 18, .Flags = ffInsert | ffModify | ffReadOnly},
        {.FieldName = "QuantidadePoltrona", .Origin = "PrefixoLinha.QuantidadePoltrona", .DataType = ftInteger,
         .DisplayLabel = "Qtd poltrona", .DisplayWidth = 10, .DefaultValue = "0", .Flags = editado | ffRequired},
        {.FieldName = "QuantidadeEixo", .Origin = "PrefixoLinha.QuantidadeEixo", .DataType = ftInteger,
         .DisplayLabel = "Qtd eixo", .DisplayWidth = 10, .DefaultValue = "0", .Flags = editado | ffRequired},
        {.FieldName = "Ativo", .Origin = "PrefixoLinha.Ativo", .DataType = ftInteger, .Alignment = faCenter,
         .DisplayLabel = "Ativo?", .DisplayWidth = 3, .DefaultValue = "1", .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento()),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento())},
        {.FieldName = "TipoServicoBPe_Descricao", .Origin = "UPPER(TipoServicoBPe.Descricao)", .DataType = ftString,
         .DisplayLabel = "Tipo de serviço BPe", .DisplayWidth = 28, .Flags = ffReadOnly},
        {.FieldName = "TipoServicoBPe_Codigo", .Origin = "TipoServicoBPe.Codigo", .DataType = ftString,
         .DisplayLabel = "Código BPe", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // clang-format on
    dsPrefixo->AfterOpen = [this](DataSet&) {
        grdPrefixo->SetButtonStyle(QStringLiteral("TipoVeiculo_Id"), cbsEllipsis);
        // Starting values for the change test in dsPrefixoBeforePost; with no row to read, both
        // are empty strings.
        pPrefixoAnt = dsPrefixo->IsEmpty() ? QString() : dsPrefixo->FieldByName("Prefixo").AsString();
        pPrefixoANTTAnt = dsPrefixo->IsEmpty() ? QString() : dsPrefixo->FieldByName("PrefixoANTT").AsString();
        // The locks are set on each open from the user's rights. Seats and axles have a right
        // each, while Prefixo and PrefixoANTT share one. dsPrefixoBeforePost reads these locks
        // later to list the fields the user could not fill in.
        dsPrefixo->FieldByName("QuantidadePoltrona")
            .setReadOnly(!DM->ActionList.Permitido("actPermitirAlterarQtdPoltrona"));
        dsPrefixo->FieldByName("QuantidadeEixo").setReadOnly(!DM->ActionList.Permitido("actPermitirAlterarQtdEixo"));
        const bool prefixo = DM->ActionList.Permitido("actPermitirAlterarPrefixo");
        dsPrefixo->FieldByName("Prefixo").setReadOnly(!prefixo);
        dsPrefixo->FieldByName("PrefixoANTT").setReadOnly(!prefixo);
    };
    dsPrefixo->BeforeEdit = [this](DataSet&) {
        // Taken again for the row about to change, because the cursor may have moved since the
        // open. Comparing with another row's prefix would ask for a password without cause and log
        // a wrong old value.
        pPrefixoAnt = dsPrefixo->FieldByName("Prefixo").AsString();
        pPrefixoANTTAnt = dsPrefixo->FieldByName("PrefixoANTT").AsString();
    };
    // A new row has no prefix before it, whatever row the cursor stood on.
    dsPrefixo->AfterInsert = [this](DataSet&) {
        pPrefixoAnt.clear();
        pPrefixoANTTAnt.clear();
        dsPrefixo->FocusFirstEditField();
    };
    dsPrefixo->BeforePost = [this](DataSet&) { dsPrefixoBeforePost(); };
    // The log rows go with the prefix row: inside its post's transaction, after its statement.
    dsPrefixo->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        // A deleted row writes no log, and without the data module there is nothing to write it
        // through.
        if (kind == ukDelete || !DM)
            return;
        for (const auto& [operacao, texto] : FLogsPrefixo)
            DM->LogBanco(QStringLiteral("QBX"), operacao, texto, QString(), 1);
        // Emptied once written, so that the update of another row does not log the same change
        // again.
        FLogsPrefixo.clear();
    };
    dsPrefixo->AfterPost = [this](DataSet&) {
        pPrefixoAnt.clear();
        pPrefixoANTTAnt.clear();
    };
    // The queued texts describe a change that was given up, so they must not reach the log with a
    // later row.
    dsPrefixo->AfterCancel = [this](DataSet&) { FLogsPrefixo.clear(); };
}

// Resolves a typed vehicle type within the line's authority. The user types TipoVeiculo_Id, but
// the row stores VeiculoPoderConcedente_Id, the record that pairs the type with the authority; the
// other columns are for display.
void TFCadLinha::tipoVeiculoSetText(const QString& Texto)
{
    // The order matters: it is the order of the columns in the SELECT below, because the copy at
    // the end goes by position.
    const char* const campos[] = {"VeiculoPoderConcedente_Id", "TipoVeiculo_Descricao", "TipoVeiculo_CategoriaZVD",
                                  "TipoServicoBPe_Codigo", "TipoServicoBPe_Descricao"};
    if (Texto.trimmed().isEmpty()) {
        for (const char* c : campos)
            dsPrefixo->ForceValue(QLatin1String(c), Variant());
        dsPrefixo->ForceValue(QStringLiteral("TipoVeiculo_Id"), Variant());
        return;
    }
    bool ok = false;
    // The whole text must be a number: "12" gives 12, while "12a" sets ok to false and ends in the
    // error, with the row unchanged.
    const int id = Texto.trimmed().toInt(&ok);
    if (!ok)
        RaiseError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto));
    auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT VeiculoPoderConcedente.Id, TipoVeiculo.Descricao_Empresa, TipoVeiculo.CategoriaZVD,
               TipoServicoBPe.Codigo AS TipoServicoBPe_Codigo, UPPER(TipoServicoBPe.Descricao) AS TipoServicoBPe_Descricao
          FROM VeiculoPoderConcedente
          LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
          LEFT JOIN TipoServicoBPe ON TipoServicoBPe.Id = TipoVeiculo.TipoServicoBPe_Id
         WHERE VeiculoPoderConcedente.PoderConcedente_Id = :PoderConcedente_Id
           AND TipoVeiculo.Id = :Id)"),
                         {{"PoderConcedente_Id", PoderConcedente_Id()}, {"Id", id}});
    // A vehicle type that exists is still refused here when it is not paired with this line's
    // authority.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Veículo x poder concedente não cadastrado ou indisponível: %1").arg(id));
    // campos[0] takes the Id of the pairing, campos[1] the company's description, and so on up to
    // campos[4]. A column added to the query must be added to campos at the same place, and the
    // bound raised with it.
    for (int i = 0; i < 5; ++i)
        dsPrefixo->ForceValue(QLatin1String(campos[i]), q->FieldAt(i).Value());
    dsPrefixo->ForceValue(QStringLiteral("TipoVeiculo_Id"), Variant(id));
}

void TFCadLinha::grdPrefixoEditButtonClick()
{
    // Only the vehicle column has a search. The null test comes first, since the grid may have no
    // selected field to ask for a name.
    if (!grdPrefixo->SelectedField()
        || grdPrefixo->SelectedField()->FieldName().compare(QLatin1String("TipoVeiculo_Id"), Qt::CaseInsensitive) != 0)
        return;
    TVeiculoPoderConcedente v;
    // Limited to the line's authority, the same limit that tipoVeiculoSetText puts in its query,
    // so a vehicle of another authority is not offered.
    if (!GetBusca().VeiculoPoderConcedente(v, PoderConcedente_Id()))
        return;
    ForcarEscolha(*dsPrefixo, {{"VeiculoPoderConcedente_Id", Variant(v.Id)},
                               {"TipoVeiculo_Id", Variant(v.TipoVeiculo_Id)},
                               {"TipoVeiculo_Descricao", Variant(v.TipoVeiculo_Descricao)},
                               {"TipoVeiculo_CategoriaZVD", Variant(v.CategoriaZVD)},
                               {"TipoServicoBPe_Codigo", Variant(v.TipoServicoBPe_Codigo)},
                               {"TipoServicoBPe_Descricao", Variant(v.TipoServicoBPe_Descricao)}});
}

// Last step before a prefix row is saved: it ties the row to its line, asks for the password once
// for each changed prefix and queues the log texts that AfterUpdate writes. An error raised on the
// way stops the post, so neither the row nor its log is stored.
void TFCadLinha::dsPrefixoBeforePost()
{
    // A post that failed after this step can have left texts behind, and they would be logged
    // along with the new ones.
    FLogsPrefixo.clear();
    QString indisponiveis;
    const std::pair<const char*, const char*> guardados[] = {{"Prefixo", "Prefixo "},
                                                             {"PrefixoANTT", "PrefixoANTT "},
                                                             {"QuantidadePoltrona", "Quantidade de poltrona "},
                                                             {"QuantidadeEixo", "Quantidade de eixo "}};
    // Collects the locked fields. Without the right to change prefixes both Prefixo and
    // PrefixoANTT are listed, since one right locks the two. The message only informs, and the
    // post goes on.
    for (const auto& [campo, texto] : guardados)
        if (dsPrefixo->FieldByName(campo).ReadOnly())
            indisponiveis += QString::fromUtf8(texto) + QStringLiteral("\r\n");
    if (!indisponiveis.isEmpty())
        InfoMsg(QStringLiteral("Informações indisponíveis para o usuário: \r\n") + indisponiveis);
    // The user cannot fill this column, which is hidden and read-only, so the line's key is
    // written here on each post.
    dsPrefixo->ForceValue(QStringLiteral("Linha_Id"), dsMestre->FieldByName("Id").Value());

    const QString prefixo = dsPrefixo->FieldByName("Prefixo").AsString();
    // Compared with the value noted when the edit or insert began. Going from "100" to "200" asks
    // for the password and logs both values; from empty to "200" it is logged as an insertion; a
    // new row left blank equals the cleared starting value and asks nothing.
    if (prefixo != pPrefixoAnt) {
        if (!conferirSenhaPrefixo(QStringLiteral("Informe sua senha para Alteração do Prefixo")))
            RaiseError(SSenhaNaoConfere);
        FLogsPrefixo.push_back({QStringLiteral("Alteração de prefixo"),
                                !pPrefixoAnt.isEmpty()
                                    ? QStringLiteral("Alterou prefixo Linha.\rPrefixo anterior: ") + pPrefixoAnt
                                          + QStringLiteral("\rPrefixo atual: ") + prefixo
                                    : QStringLiteral("Inseriu prefixo Linha.\rPrefixo atual: ") + prefixo});
    }
    const QString antt = dsPrefixo->FieldByName("PrefixoANTT").AsString();
    // Tested apart from the first prefix and with its own prompt, so changing both in one post
    // asks for the password twice and queues two texts.
    if (antt != pPrefixoANTTAnt) {
        if (!conferirSenhaPrefixo(QStringLiteral("Informe sua senha para Alteração do Prefixo ANTT"))) {
            // Drops the text already queued for the first prefix, because this error keeps the
            // whole row from being saved.
            FLogsPrefixo.clear();
            RaiseError(SSenhaNaoConfere);
        }
        FLogsPrefixo.push_back({QStringLiteral("Alteração de prefixo ANTT"),
                                !pPrefixoANTTAnt.isEmpty()
                                    ? QStringLiteral("Alterou prefixo ANTT Linha.\rPrefixo ANTT anterior: ")
                                          + pPrefixoANTTAnt + QStringLiteral("\rPrefixo ANTT atual: ") + antt
                                    : QStringLiteral("Inseriu prefixo ANTT Linha.\rPrefixo ANTT atual: ") + antt});
    }
    Field& data = dsPrefixo->FieldByName("DataHoraPrefixoANTT");
    // Stamped only when PrefixoANTT is filled and no date is there yet; a zero date counts as
    // none. A later change of the prefix therefore keeps the first date, and emptying the prefix
    // does not remove it.
    if (!antt.isEmpty() && (data.IsNull() || data.AsDateTime().isZero())) {
        // The time comes from the database server, passed through Func_HoraLocalSecc with the
        // session's section, and not from the clock of this machine.
        const Variant agora =
            KyScalar(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT Func_HoraLocalSecc((SELECT Id FROM Seccionamento WHERE Codigo = :Secc_Codigo), CURRENT_TIMESTAMP))"),
                     {{"Secc_Codigo", GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo"))}});
        dsPrefixo->ForceValue(QStringLiteral("DataHoraPrefixoANTT"), agora);
    }
}

TFCadLinha* ExibirCadLinha()
{
    return ShowForm<TFCadLinha>(nullptr);
}

// Makes the two screens available under a name, so it has to run before anything asks for either
// of them. The lambdas drop the form pointer, as an opener returns nothing here.
void RegistrarRotasLinhas()
{
    RegistrarAbridor(QStringLiteral("ExibirCadRota"), [] { ExibirCadRota(); });
    RegistrarAbridor(QStringLiteral("ExibirCadLinha"), [] { ExibirCadLinha(); });
}
