/*
 * Lists the resources of lines that match a set of parameters and lets the user maintain them one
 * at a time or all together. The first page edits a single in-memory row, cdsParametros; moving on
 * to the second page checks that row, turns its filled fields into SQL conditions and filters
 * dsRecurso, which feeds the grid. Inserting or editing a listed row opens a dialog over the same
 * dataset, and the row is verified before it is written. The bulk buttons instead change the
 * listed ids directly on the connection and then refresh the dataset. The parameter and dataset
 * set-up runs in FormCreate, after the constructor has built the controls and before any page
 * change.
 */
#include "uConsRecursoLinha.h"

#include "DataModule.h"
#include "Exception.h"
#include "FerramentasComum.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "LinhaRecursos.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLinhaRecursoDlg.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>

#include <vector>

namespace consRecursoLinha {

// The order matters: it indexes FCodigosSecao, the column labels in Preparar and the generated
// name tables. The texts are also part of field names, SQL aliases and messages, so changing one
// changes all of those.
const char* const Papeis[] = {"Origem", "Destino", "Embarque", "Desembarque"};
// Used both to check a typed value of TipoTarifa and as the choices of the bulk change. The first
// entry is that dialog's starting value and equals the field's DefaultValue, "Cheia".
const QStringList TiposTarifa = {QStringLiteral("Cheia"), QStringLiteral("Líquida")};

// The parameters compared with the resource's columns, each bound under the name "p" + field.
const std::pair<const char*, const char*> Comparados[] = {
    {"Linha_Codigo", "Linha.Codigo"},
    {"Origem_Codigo", "Origem.Codigo"},
    {"Destino_Codigo", "Destino.Codigo"},
    {"Embarque_Codigo", "Embarque.Codigo"},
    {"Desembarque_Codigo", "Desembarque.Codigo"},
    {"IdRecurso", "LinhaRecurso.Id"},
};

// For the columns edited by the user, TipoTarifa and Ativo, which are required and take part in
// both insert and update.
const TKyMetaFieldFlags kRecursoGravado = ffInsert | ffModify | ffRequired | ffHistory;
// For the four section ids, which are stored on insert and update but stay hidden and read-only in
// the grid; the user works with the code and name instead.
const TKyMetaFieldFlags kRecursoSecaoId = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory;

// Joins a role and a suffix into a field name: "Origem" with "_Codigo" gives "Origem_Codigo", and
// with "CodigoNome" gives "OrigemCodigoNome".
QString Papel(const char* p, const char* sufixo)
{
    return QLatin1String(p) + QLatin1String(sufixo);
}

} // namespace consRecursoLinha

// Builds the controls and the empty datasets only; fields, handlers and the connection come later,
// in Preparar. The datasets and their sources are created first because the page descriptions
// below take the sources as arguments, and they are children of the form, which deletes them.
TFConsRecursoLinha::TFConsRecursoLinha(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using namespace consRecursoLinha;
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsRecursoLinha"));
    setWindowTitle(QStringLiteral("Recursos"));
    resize(906, 560);
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    dsRecurso = new TKyZDataSet(this);
    dsRecurso->setObjectName(QStringLiteral("dsRecurso"));
    dtsRecurso = new TKyDataSource(dsRecurso, this);
    dtsRecurso->setObjectName(QStringLiteral("dtsRecurso"));

    // Gathered in a vector rather than written inside the MontarPagina call, because the rows of
    // the four roles are added by a loop between the line's row and the last two.
    std::vector<TKyLayoutRow> parametros = {
        {.Kind = ckComboEdit,
         .Name = "edtLinha_Codigo",
         .Field = "Linha_Codigo",
         .Caption = "Linha",
         .Width = 8,
         .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); },
         .StrZero = 5},
        {.Kind = ckEdit,
         .Name = "edtLinha_Descricao",
         .Field = "Linha_Descricao",
         .Beside = true,
         .ReadOnly = true,
         .TabStop = false},
    };
    // The names of each role's controls and fields, kept for the table's pointers.
    static std::vector<QByteArray> nomes;
    // Filled by the first form only and static, so the character pointers handed out below outlive
    // this constructor. It holds four names per role, 16 in all, in the order code control, code
    // field, name control, name field.
    if (nomes.empty())
        for (const char* p : Papeis)
            for (const char* s : {"edt%1_Codigo", "%1_Codigo", "edt%1_Nome", "%1_Nome"})
                nomes.push_back(QString::fromLatin1(s).arg(QLatin1String(p)).toLatin1());
    // Origin and destination on one row, boarding and alighting on the next.
    for (std::size_t i = 0, n = 0; i < std::size(Papeis); ++i, n += 4) {
        // A QString copy for the lambda below to capture by value, since the click comes long
        // after the loop has ended.
        const QString papel = QLatin1String(Papeis[i]);
        // n advances by four with each role: for "Destino", i is 1 and n is 4, so nomes[4] is
        // "edtDestino_Codigo" and nomes[5] is "Destino_Codigo". An odd i puts the control beside
        // the previous role, an even one starts a new row. FCodigosSecao[i] receives the control,
        // which verificarDiferentes later needs to point at the field in error.
        parametros.push_back({.Kind = ckComboEdit,
                              .Name = nomes[n].constData(),
                              .Field = nomes[n + 1].constData(),
                              .Caption = Papeis[i],
                              .Width = 8,
                              .OnButtonClick = [this, papel](QObject*) { edtSecao_CodigoButtonClick(papel); },
                              .Beside = i % 2 == 1,
                              .StrZero = 4,
                              .Into = &FCodigosSecao[i]});
        // The section's name, shown only: it is filled from the code or by the search button, and
        // Tab passes over it.
        parametros.push_back({.Kind = ckEdit,
                              .Name = nomes[n + 2].constData(),
                              .Field = nomes[n + 3].constData(),
                              .Width = 28,
                              .Beside = true,
                              .ReadOnly = true,
                              .TabStop = false});
    }
    // These texts are compared literally in CarregarDados, so an item renamed here must be renamed
    // there too, or its choice would filter nothing.
    parametros.push_back({.Kind = ckComboBox,
                          .Name = "cbxSituacao",
                          .Field = "Situacao",
                          .Caption = "Situação",
                          .Width = 14,
                          .Items = {"Ambos", "Ativado", "Desativado"},
                          .Style = csDropDownList});
    parametros.push_back({.Kind = ckComboEdit,
                          .Name = "edtIdRecurso",
                          .Field = "IdRecurso",
                          .Caption = "Id do recurso",
                          .Width = 10,
                          .OnButtonClick = [this](QObject*) { edtIdRecursoButtonClick(); }});
    // Built from the finished vector, so any further parameter row has to be added above this
    // call.
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Parâmetros",
                        .Subtitle = "Informe os parâmetros necessários para a consulta.",
                        .Source = dtsParametros,
                        .Rows = parametros});
    // The last step of the wizard, hence only Back and Cancel. The navigator offers no post or
    // cancel button because an insert or edit is carried through in the dialog opened by the
    // dataset's events.
    pagRecurso =
        MontarPagina(this, {.Name = "pagRecurso",
                            .Title = "Recursos",
                            .Subtitle = "Cadastro e manutenção de itinerários com recurso, apenas em um dos sentido.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsRecurso,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navRecurso",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh},
                                      .Into = &navRecurso},
                                     {.Kind = ckGrid, .Name = "grdRecurso", .Into = &grdRecurso}}});
    // This and the next two buttons act on the rows listed at that moment, not on the current row
    // alone; each handler asks for a password before anything is changed.
    navRecursoAtivar = BotaoNavegador(navRecurso, {.Name = "navRecursoAtivar",
                                                   .Caption = "Ativar todos",
                                                   .Icon = QStyle::SP_DialogApplyButton,
                                                   .Hint = "Ativar todos",
                                                   .TextBeside = true,
                                                   .OnClick = [this] { navRecursoAtivarClick(); }});
    navRecursoDesativar = BotaoNavegador(navRecurso, {.Name = "navRecursoDesativar",
                                                      .Caption = "Desativar todos",
                                                      .Icon = QStyle::SP_DialogApplyButton,
                                                      .Hint = "Desativar todos",
                                                      .TextBeside = true,
                                                      .OnClick = [this] { navRecursoDesativarClick(); }});
    navRecursoTipoTarifa = BotaoNavegador(navRecurso, {.Name = "navRecursoTipoTarifa",
                                                       .Caption = "Tipo tarifa todos",
                                                       .Icon = QStyle::SP_DialogApplyButton,
                                                       .Hint = "Alterar o tipo de tarifa",
                                                       .TextBeside = true,
                                                       .OnClick = [this] { navRecursoTipoTarifaClick(); }});

    // Kept through the resource dialog only: the grid neither edits, inserts nor deletes.
    grdRecurso->setReadOnly(true);
    // The >> operator takes an option out of the set, so the grid's other options stay as they
    // were.
    grdRecurso->setExOptions(grdRecurso->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    // The grid's own menu is extended rather than replaced, so its standard entries remain above
    // the separator.
    popRecurso = grdRecurso->PrepareContextMenu();
    popRecurso->setObjectName(QStringLiteral("popRecurso"));
    popRecurso->addSeparator();
    mniExportar = popRecurso->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    KyConnect(mniExportar, &QAction::triggered, this, [this] { mniExportarClick(); });
}

TFConsRecursoLinha::~TFConsRecursoLinha() = default;

// The base runs first, then the parameter dataset is linked to its page, and only then are its
// fields created. Preparar must finish before the user can leave the first page, because
// CarregarDados looks up fields and parameters that it creates.
void TFConsRecursoLinha::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    Preparar();
}

// Creates the single row behind the first page and the handlers that check typed text. Within a
// handler setAsString stores the value without calling the handler again; otherwise it would never
// end. For the same reason the search buttons, which use setAsString, must fill the code and its
// name themselves.
void TFConsRecursoLinha::prepararParametros()
{
    using namespace consRecursoLinha;
    cdsParametros->Criar({{"Linha_Id", ftInteger},
                          {"Linha_Codigo", ftString, 10},
                          {"Linha_Descricao", ftString, 120},
                          {"Origem_Codigo", ftString, 10},
                          {"Origem_Nome", ftString, 100},
                          {"Destino_Codigo", ftString, 10},
                          {"Destino_Nome", ftString, 100},
                          {"Embarque_Codigo", ftString, 10},
                          {"Embarque_Nome", ftString, 100},
                          {"Desembarque_Codigo", ftString, 10},
                          {"Desembarque_Nome", ftString, 100},
                          {"Situacao", ftString, 12},
                          {"IdRecurso", ftString, 12}});
    // One typed code settles three fields, so the id and the description follow the code whenever
    // it is retyped.
    cdsParametros->FieldByName("Linha_Codigo").OnSetText = [this](Field&, const QString& texto) {
        GetEvento().LinhaSetText(*cdsParametros, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                                 QStringLiteral("Linha_Descricao"), texto);
    };
    // A section's name, or none for a code that matches no section.
    for (const char* p : Papeis)
        cdsParametros->FieldByName(Papel(p, "_Codigo")).OnSetText = [p](Field& f, const QString& texto) {
            // The code is normalised before it is stored and looked up, so the name always belongs
            // to the code that CarregarDados will compare. The lambda keeps only the pointer p,
            // which is valid because Papeis holds string literals.
            const QString codigo = CodigoSeccionamento(texto);
            f.setAsString(codigo);
            f.dataSet()->FieldByName(Papel(p, "_Nome")).setAsString(DM->Seccionamento_Nome(codigo, false));
        };
    // A blank text is accepted and means no filter by id. Text that is not an integer, or is too
    // large for an int, is refused without a query, because the test stops at !numero; "42" is
    // refused only when no LinhaRecurso row has that id.
    cdsParametros->FieldByName("IdRecurso").OnSetText = [](Field& f, const QString& texto) {
        const QString id = texto.trimmed();
        bool numero = false;
        const int valor = id.toInt(&numero);
        if (!id.isEmpty()
            && (!numero
                || KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM LinhaRecurso WHERE Id = :Id"),
                            {{"Id", valor}})
                       .isNullOrUnassigned()))
            RaiseErrorFmt(QStringLiteral("Recurso da linha não cadastrada ou indisponível: %s"), {id});
        f.setAsString(id);
    };
    // Done after the handlers are in place. The row stays in insert state for the user to fill in,
    // and later edits reuse this same row. "Ambos" adds no condition, so the first search covers
    // active and inactive resources.
    cdsParametros->Append();
    cdsParametros->FieldByName("Situacao").setAsString(QStringLiteral("Ambos"));
}

// Describes the columns of the resource query, adds its parameters and handlers, and opens it.
// Linha_Id carries ffInsert without ffModify, unlike the section ids, so a stored resource keeps
// its line when it is edited. The section table is joined four times, under the names in Papeis,
// which is why the generated origins such as "Embarque.Codigo" resolve.
void TFConsRecursoLinha::Preparar()
{
    using namespace consRecursoLinha;
    prepararParametros();
    // Set before the metadata and Open. The Id named here is also the column that AlterarRecursos
    // reads to know which rows are listed.
    dsRecurso->setConnection(&DM->Connection);
    dsRecurso->setIdField(QStringLiteral("Id"));
    dsRecurso->setRefreshType(rtAll);
    // clang-format off
    dsRecurso->Metadata().Describe(
        {.TableName = "LinhaRecurso",
         .Joins = "JOIN Linha ON Linha.Id = LinhaRecurso.Linha_Id"
                  " JOIN Seccionamento AS Origem ON Origem.Id = LinhaRecurso.Seccionamento_Id_Origem"
                  " JOIN Seccionamento AS Destino ON Destino.Id = LinhaRecurso.Seccionamento_Id_Destino"
                  " JOIN Seccionamento AS Embarque ON Embarque.Id = LinhaRecurso.Seccionamento_Id_Embarque"
                  " JOIN Seccionamento AS Desembarque ON Desembarque.Id = LinhaRecurso.Seccionamento_Id_Desembarque",
         .Order = "Origem.Nome, Destino.Nome"},
        {
            {.FieldName = "Id", .Origin = "LinhaRecurso.Id", .DataType = ftInteger, .DisplayWidth = 8,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Linha_Id", .Origin = "LinhaRecurso.Linha_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, ' x ', Destino.Nome)", .DataType = ftString,
             .Flags = ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Alignment = faRight,
             .DisplayLabel = "Cód. linha", .DisplayWidth = 10, .Flags = ffRequired | ffHistory},
        });
    // The four roles alike: the stored id, and the code and name the dialog fills.
    static std::vector<QByteArray> textos;
    // Six texts per role, 24 in all, as field name and origin in turn for the id, the code and the
    // name. Static and filled once, so the pointers given to the metadata stay valid for every
    // form opened later.
    if (textos.empty())
        for (const char* p : Papeis)
            for (const char* s : {"%1_Id", "LinhaRecurso.Seccionamento_Id_%1", "%1_Codigo", "%1.Codigo", "%1_Nome",
                                  "%1.Nome"})
                textos.push_back(QString::fromLatin1(s).arg(QLatin1String(p)).toLatin1());
    // Follows the order of Papeis, since both are read with the same index.
    const char* const rotulos[][2] = {{"Origem", "Nome da origem"}, {"Destino", "Nome do destino"},
                                      {"Embarque", "Nome do embarque"}, {"Desembarque", "Nome do desembarque"}};
    // For "Embarque", i is 2, so t points at textos[12]: t[0] is "Embarque_Id", t[1] is
    // "LinhaRecurso.Seccionamento_Id_Embarque", t[2] is "Embarque_Codigo" and t[3] is
    // "Embarque.Codigo".
    for (std::size_t i = 0; i < std::size(Papeis); ++i) {
        const QByteArray* t = &textos[i * 6];
        dsRecurso->Metadata().AddFields({
            {.FieldName = t[0].constData(), .Origin = t[1].constData(), .DataType = ftInteger, .Flags = kRecursoSecaoId},
            {.FieldName = t[2].constData(), .Origin = t[3].constData(), .DataType = ftString,
             .DisplayLabel = rotulos[i][0], .DisplayWidth = 8, .Flags = ffHide | ffRequired},
            {.FieldName = t[4].constData(), .Origin = t[5].constData(), .DataType = ftString,
             .DisplayLabel = rotulos[i][1], .DisplayWidth = 20, .Flags = ffReadOnly | ffHide},
        });
    }
    // The ffCalc fields have no Origin because they are not read from the database; OnCalcFields
    // fills them from the role fields added above. Their names must stay a role followed by
    // "CodigoNome", as the handler composes them that way.
    dsRecurso->Metadata().AddFields({
        {.FieldName = "OrigemCodigoNome", .DataType = ftString, .Size = 65, .DisplayLabel = "Origem",
         .DisplayWidth = 30, .Flags = ffCalc},
        {.FieldName = "DestinoCodigoNome", .DataType = ftString, .Size = 65, .DisplayLabel = "Destino",
         .DisplayWidth = 30, .Flags = ffCalc},
        {.FieldName = "OrigemDestino", .DataType = ftString, .Size = 65, .DisplayLabel = "Origem x Destino",
         .DisplayWidth = 38, .Flags = ffCalc | ffHide},
        {.FieldName = "EmbarqueCodigoNome", .DataType = ftString, .Size = 65, .DisplayLabel = "Embarque",
         .DisplayWidth = 30, .Flags = ffCalc},
        {.FieldName = "DesembarqueCodigoNome", .DataType = ftString, .Size = 65, .DisplayLabel = "Desembarque",
         .DisplayWidth = 30, .Flags = ffCalc},
        {.FieldName = "EmbarqueDesembarque", .DataType = ftString, .Size = 65,
         .DisplayLabel = "Embarque x Desembarque", .DisplayWidth = 38, .Flags = ffCalc | ffHide},
        {.FieldName = "TipoTarifa", .Origin = "LinhaRecurso.TipoTarifa", .DataType = ftString,
         .DisplayLabel = "Tipo de tarifa", .DisplayWidth = 12, .DefaultValue = "Cheia", .Flags = kRecursoGravado,
         .OnSetText = [](Field& f, const QString& texto) { GetEvento().EnumSetText(f, texto, TiposTarifa); }},
        {.FieldName = "Ativo", .Origin = "LinhaRecurso.Ativo", .DataType = ftInteger, .Alignment = faCenter,
         .DisplayLabel = "Ativo?", .DisplayWidth = 8, .DefaultValue = 1, .Flags = kRecursoGravado,
         .OnGetText = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); },
         .OnSetText = [](Field& f, const QString& texto) { GetEvento().BooleanSetText(f, texto); }},
        {.FieldName = "DataHoraAlteracao", .Origin = "LinhaRecurso.DataHoraAlteracao", .DataType = ftString,
         .DisplayLabel = "Última alteração", .DisplayWidth = 18, .Flags = ffInsert | ffModify | ffHistory},
    });
    // clang-format on
    for (const auto& [campo, coluna] : Comparados)
        dsRecurso->Params().Add(QLatin1String("p") + QLatin1String(campo));

    // Works on the dataset it receives and on fields of the same row only, so it captures nothing
    // of the form. A section with code "0012" and name "Centro" shows as "0012 - Centro", and two
    // names are joined as "Centro x Norte".
    dsRecurso->OnCalcFields = [](DataSet& ds) {
        const auto texto = [&ds](const QString& campo) { return ds.FieldByName(campo).AsString(); };
        for (const char* p : Papeis)
            ds.FieldByName(Papel(p, "CodigoNome"))
                .setAsString(texto(Papel(p, "_Codigo")) + QStringLiteral(" - ") + texto(Papel(p, "_Nome")));
        ds.FieldByName("OrigemDestino")
            .setAsString(texto(QStringLiteral("Origem_Nome")) + QStringLiteral(" x ")
                         + texto(QStringLiteral("Destino_Nome")));
        ds.FieldByName("EmbarqueDesembarque")
            .setAsString(texto(QStringLiteral("Embarque_Nome")) + QStringLiteral(" x ")
                         + texto(QStringLiteral("Desembarque_Nome")));
    };
    // The dialog takes over as soon as the dataset enters insert state, whichever control started
    // the insert.
    dsRecurso->AfterInsert = [this](DataSet&) { ExecutarLinhaRecursoDlg(dsRecurso); };
    // Tag is 1 while AlterarRecursos runs, which keeps an edit begun during the bulk change from
    // opening the dialog for each row.
    dsRecurso->AfterEdit = [this](DataSet&) {
        if (dsRecurso->Tag == 0)
            ExecutarLinhaRecursoDlg(dsRecurso);
    };
    // In the post's own transaction, behind the line's lock.
    dsRecurso->BeforeUpdate = [this](DataSet& ds, TUpdateKind tipo) {
        // A row being deleted needs no check of its line and sections.
        if (tipo == ukDelete)
            return;
        const auto id = [&ds](const QString& campo) { return ds.FieldByName(campo).AsInteger(); };
        // A row being inserted goes with Id 0, as it has no stored id yet; a modified row goes
        // with its own Id, which tells it apart from the others on the same line.
        VerificarRecurso(*dsRecurso->Connection(), {.Id = tipo == ukInsert ? 0 : id(QStringLiteral("Id")),
                                                    .Linha_Id = id(QStringLiteral("Linha_Id")),
                                                    .Origem_Id = id(QStringLiteral("Origem_Id")),
                                                    .Destino_Id = id(QStringLiteral("Destino_Id")),
                                                    .Embarque_Id = id(QStringLiteral("Embarque_Id")),
                                                    .Desembarque_Id = id(QStringLiteral("Desembarque_Id"))});
    };
    // Comes last, because the query needs its metadata, its parameters and the calculation
    // handler. No condition from the first page has been applied yet; CarregarDados does that.
    dsRecurso->Open();
}

// Refuses the same section in two roles. Two blank codes are accepted, as a blank means no filter;
// "0012" in both raises an error tied to the control of the first role. Papel1 must be one of
// Papeis, since the search for its index has no other end.
void TFConsRecursoLinha::verificarDiferentes(const char* Papel1, const char* Papel2)
{
    using consRecursoLinha::Papel;
    const QString um = cdsParametros->FieldByName(Papel(Papel1, "_Codigo")).AsString().trimmed();
    std::size_t i = 0;
    while (qstrcmp(consRecursoLinha::Papeis[i], Papel1) != 0)
        ++i;
    // Only the first code is tested for blank: once it is filled, a blank second code cannot be
    // equal to it.
    if (!um.isEmpty() && um == cdsParametros->FieldByName(Papel(Papel2, "_Codigo")).AsString().trimmed())
        RaiseControlErrorFmt(FCodigosSecao[i], QStringLiteral("'%s' e '%s' não podem ser iguais."),
                             {QString::fromLatin1(Papel1), QString::fromLatin1(Papel2)});
}

// Runs the query only on the way from the parameters to the list; going back neither checks nor
// reloads. The direction is worked out before the base is called, because the base receives ToPage
// by reference and may change it.
void TFConsRecursoLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagRecurso;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!avancando)
        return;
    // A failed check raises, so the checks stand before the load and the list keeps its previous
    // filter.
    verificarDiferentes("Origem", "Destino");
    verificarDiferentes("Embarque", "Desembarque");
    CarregarDados();
}

void TFConsRecursoLinha::CarregarDados()
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // Posts what is still being typed or searched, so the filter uses the values on screen. The
    // row is not always in edit state here, for instance on a second search with nothing changed.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    QStringList condicoes;
    for (const auto& [campo, coluna] : consRecursoLinha::Comparados) {
        const QString valor = cdsParametros->FieldByName(QLatin1String(campo)).AsString().trimmed();
        const QString parametro = QLatin1String("p") + QLatin1String(campo);
        // All six parameters are bound, even the blank ones, so none keeps the value of an earlier
        // search; only the filled ones get a condition. The values travel as parameters and never
        // become part of the SQL text.
        dsRecurso->ParamByName(parametro).setAsString(valor);
        if (!valor.isEmpty())
            condicoes << QLatin1String(coluna) + QStringLiteral(" = :") + parametro;
    }
    const QString situacao = cdsParametros->FieldByName("Situacao").AsString();
    if (situacao == QStringLiteral("Ativado"))
        condicoes << QStringLiteral("LinhaRecurso.Ativo = 1");
    else if (situacao == QStringLiteral("Desativado"))
        condicoes << QStringLiteral("LinhaRecurso.Ativo = 0");
    Filtrar(dsRecurso, condicoes.join(QStringLiteral(" AND ")));
}

// Applies one value to every listed row. Campo must be "Ativo" or "TipoTarifa"; another name
// raises before anything is changed. An edit still open is cancelled first, so its unsaved values
// are lost instead of mixing with the bulk change.
void TFConsRecursoLinha::AlterarRecursos(const QString& Campo, const Variant& Valor)
{
    if (dsRecurso->IsEditing())
        dsRecurso->Cancel();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    dsRecurso->Tag = 1;
    dsRecurso->DisableControls();
    // Undoes the state set above on every way out, including an exception from the update or the
    // refresh; without it the grid would stay frozen and editing would no longer open the dialog.
    // Being declared after espera, it runs before the wait window is destroyed.
    auto fim = qScopeGuard([this] {
        dsRecurso->Tag = 0;
        if (dsRecurso->IsEditing())
            dsRecurso->Cancel();
        dsRecurso->EnableControls();
    });
    // The listed rows only, read where they are: the cursor stays on the current one.
    std::vector<int> recursos;
    // The field is looked up once and serves every row. With an empty list the loop does not run
    // and recursos stays empty.
    const Field& id = dsRecurso->FieldByName("Id");
    for (int linha = 0; linha < dsRecurso->ViewRowCount(); ++linha)
        recursos.push_back(dsRecurso->ViewValue(linha, id).toInt());
    SqlConnection& c = *dsRecurso->Connection();
    // Valor is read as a number for Ativo, where anything but 0 activates, and as text for
    // TipoTarifa.
    if (Campo == QStringLiteral("Ativo"))
        AlterarAtivoRecursos(c, recursos, Valor.toInt() != 0);
    else if (Campo == QStringLiteral("TipoTarifa"))
        AlterarTipoTarifaRecursos(c, recursos, Valor.toString());
    else
        throw Exception(QStringLiteral("Campo não encontrado: '%1'").arg(Campo));
    // The update went past the dataset, which still holds the old values until this refresh. The
    // controls are still disabled, so the grid shows only the final state.
    dsRecurso->RefreshAll();
}

// Nothing happens when the password dialog is not confirmed; the same holds for the other two bulk
// buttons.
void TFConsRecursoLinha::navRecursoAtivarClick()
{
    if (ExecutarConfSenhaDlg())
        AlterarRecursos(QStringLiteral("Ativo"), Variant(1));
}

void TFConsRecursoLinha::navRecursoDesativarClick()
{
    if (ExecutarConfSenhaDlg())
        AlterarRecursos(QStringLiteral("Ativo"), Variant(0));
}

// The choice comes first: giving it up ends the && there, so the password is asked only once a
// type has been chosen. tipo goes in as "Cheia" and comes back as the user's choice.
void TFConsRecursoLinha::navRecursoTipoTarifaClick()
{
    QString tipo = consRecursoLinha::TiposTarifa.first();
    if (TKyRadioDlg::ClassExecute(QStringLiteral("Tipo de tarifa"), consRecursoLinha::TiposTarifa, tipo)
        && ExecutarConfSenhaDlg())
        AlterarRecursos(QStringLiteral("TipoTarifa"), Variant(tipo));
}

// Exports from the grid itself, not from a new query, with the file filter limited to the Excel
// 2007 format.
void TFConsRecursoLinha::mniExportarClick()
{
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXlsx2007();
    KyExportarGrade(*grdRecurso, opcoes);
}

// Giving up the search leaves the parameters untouched. EnsureEditing is needed because
// CarregarDados posts the row, and coming back to this page would otherwise find it in browse
// state. The three fields are set together so the description never belongs to another code.
void TFConsRecursoLinha::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("Linha_Id").setAsInteger(l.Id);
    cdsParametros->FieldByName("Linha_Codigo").setAsString(l.Codigo);
    cdsParametros->FieldByName("Linha_Descricao").setAsString(l.Descricao);
}

// One handler for the four roles: Papel is the prefix of the fields to fill, so "Destino" writes
// Destino_Codigo and Destino_Nome. The search offers only sections with eRodoviaria = 1.
void TFConsRecursoLinha::edtSecao_CodigoButtonClick(const QString& Papel)
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, QStringLiteral("Seccionamento.eRodoviaria = 1"), false))
        return;
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName(Papel + QStringLiteral("_Codigo")).setAsString(s.Codigo);
    cdsParametros->FieldByName(Papel + QStringLiteral("_Nome")).setAsString(s.Nome);
}

// The id comes from a resource just picked, so it is stored without the existence check made for a
// typed one. It is kept as text because the parameter field is a string that may also be blank.
void TFConsRecursoLinha::edtIdRecursoButtonClick()
{
    TLinhaRecurso r;
    if (!GetBusca().LinhaRecurso(r))
        return;
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("IdRecurso").setAsString(QString::number(r.Id));
}

// The form gets no owner here; ShowForm creates and shows it, and the pointer is for callers that
// need the form.
TFConsRecursoLinha* ExibirConsRecursoLinha()
{
    return ShowForm<TFConsRecursoLinha>(nullptr);
}
