/*
 * Edits the rules for issuing BP-e directly, one master record at a time, with detail pages for
 * ticket types, agencies, boarding points, lines, times, frequency and status. The constructor
 * builds the pages; FormCreate ties them to their datasets and calls Preparar, which describes the
 * fields, attaches the handlers and opens the master. The form runs the ticket type list itself,
 * FListas the other four lists and FCiclo the rule's cycle, all around the rule that RegraAtual
 * gives. The advance before boarding decides whether the agencies or the boarding points page is
 * open. The bulk buttons write straight to the tables and then read the list again.
 */
#include "uConfigEmitirBPe.h"

#include "uConfigEmitirBPeSituacaoDlg.h"

#include "DataModule.h"
#include "Descontos.h"
#include "EmissaoDiretaBPe.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>

namespace configEmitirBPe {

// Used twice: as the pick list of the grid column and as the closed set that its OnSetText
// accepts. A value added here is offered and accepted at once.
const QStringList SClassificacoes = {QStringLiteral("Normal"), QStringLiteral("Parcial"), QStringLiteral("Gratuito"),
                                     QStringLiteral("Todos")};
const TSet<TKywwNavButtonStyle> kBotoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};

// The two columns that open a detail list: its own key and the id of its rule, both hidden. The
// rule's id has ffInsert but not ffModify, so a saved row stays with the rule it was made for.
std::vector<TKyMetaFieldDef> Chaves(const char* Id, const char* Regra)
{
    return {{.FieldName = "Id", .Origin = Id, .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "ConfigEmitirBPe_Id",
             .Origin = Regra,
             .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory}};
}

// Takes the first list by value and appends the second, so the key columns come first and the
// list's own columns follow in the order written.
std::vector<TKyMetaFieldDef> Juntar(std::vector<TKyMetaFieldDef> a, std::initializer_list<TKyMetaFieldDef> b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace configEmitirBPe

TFConfigEmitirBPe::TFConfigEmitirBPe(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FConfigEmitirBPe"));
    setWindowTitle(QStringLiteral("Configurações para emissão direta do BPe"));
    resize(900, 600);
    FAbertura = TDateTime::now();
    // FCiclo comes before FListas, which takes it, and before the frequency and status pages,
    // which it builds.
    FCiclo = new TCicloRegra(this, VariacaoConfigEmitirBPe());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de regras para a emissão direta do BPe.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .Beside = true,
             .ReadOnly = true, .TabStop = false, .Into = &edtId},
            {.Kind = ckGroup, .Name = "grpVigenciaHorario", .Caption = "  Vigência por horário (Opcional)  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtVigenciaHoraInicial", .Field = "VigenciaHoraInicial",
                 .Caption = "Horário inicial", .Width = 8, .Into = &edtVigenciaHoraInicial},
                {.Kind = ckEdit, .Name = "edtVigenciaHoraFinal", .Field = "VigenciaHoraFinal",
                 .Caption = "Horário final", .Width = 8, .Beside = true, .Into = &edtVigenciaHoraFinal},
            }},
            {.Kind = ckGroup, .Name = "grpEmbarque", .Caption = "  Embarque  ( Opcional )  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtTempoEmissaoAntesEmbarque", .Field = "TempoEmissaoAntesEmbarque",
                 .Caption = "Horas ( Antes embarque )", .Width = 10, .Into = &edtTempoEmissaoAntesEmbarque},
            }},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
            {.Kind = ckEdit, .Name = "edtUsuario", .Field = "Usuario", .Caption = "Usuário", .Width = 25,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtUsuario},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Rules are reached one at a time, through "Localizar".
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);

    // This list comes from the form's own CriarLista, so its fields, search button and pick list
    // are set up in this class, in PrepararListas.
    TipoBilhete = CriarLista("ConfigEmitirBPeTipoBilhete", "Bilhete",
                             "Determina os tipos de bilhete para a emissão direta do BPe.");
    FListas = new TListasRegra(this, FCiclo);
    // Any section, by its code, with the buttons that add a state's or a group's sections in bulk
    // or take them all out between the navigator and the grid.
    const auto secoes = [this](const char* Tabela, bool Embarques) {
        // Gives the agency and boarding lists one common definition; the caller then adds titles
        // and what differs. The inner lambda copies Tabela and Embarques, because it outlives this
        // call.
        return TDefLista{.Item = TItemLista::Agencia,
                         .Tabela = Tabela,
                         .RotuloAgencia = "Código",
                         .AgenciaQualquer = true,
                         .Larguras = {{"Seccionamento_Nome", 75}},
                         .CampoAgencia = "Seccionamento",
                         .Linhas = [this, Tabela, Embarques](std::vector<TKyLayoutRow>& Linhas) {
                             const QByteArray t(Tabela);
                             // Clique is a pointer to one of the form's methods. Embarques is
                             // bound to the click, so the same three methods serve both pages and
                             // each button acts on its own list.
                             const auto botao = [&](const char* Nome, const char* Texto, auto Clique) {
                                 // The layout row takes the name as a bare pointer, so the text is
                                 // kept in FNomes, a member, rather than in a local that would die
                                 // with this call. The table's name in it keeps the two pages'
                                 // buttons apart: "btnUF" becomes "btnUF" plus the table.
                                 FNomes.push_back(Nome + t);
                                 Linhas.push_back(
                                     {.Kind = ckButton,
                                      .Name = FNomes.back().constData(),
                                      .Caption = Texto,
                                      .Width = 10,
                                      .Stretch = 0,
                                      .Beside = true,
                                      .OnChange = [this, Embarques, Clique](QObject*) { (this->*Clique)(Embarques); }});
                             };
                             botao("btnUF", "UF", &TFConfigEmitirBPe::AdicionarUF);
                             botao("btnGrupo", "Grupo", &TFConfigEmitirBPe::AdicionarGrupo);
                             botao("btnLimpar", "Limpar", &TFConfigEmitirBPe::Limpar);
                         }};
    };
    TDefLista agencias = secoes(STabelaAgenciasBPe, false);
    agencias.Titulo = "Agência";
    agencias.Subtitulo = "Determina as agências para a emissão direta do BPe.";
    agencias.Duplicado = true;
    // SeccAgencia must be the alias that the list's query gives to the section's table, or the
    // ordering fails.
    agencias.Ordem = "SeccAgencia.Codigo";
    agencias.MsgDuplicado = SMsgAgenciaExistenteBPe;
    Agencia = FListas->Criar(agencias);
    // With true, the three buttons of this page work on the boarding points table instead of the
    // agencies one.
    TDefLista embarques = secoes(STabelaEmbarquesBPe, true);
    embarques.Titulo = "Embarque";
    embarques.Subtitulo = "Determina os pontos de embarques para emissão direta do BP-e";
    Embarque = FListas->Criar(embarques);
    Linha = FListas->Criar({.Item = TItemLista::Linha,
                            .Tabela = "ConfigEmitirBPeLinha",
                            .Titulo = "Linha",
                            .Subtitulo = "Determina as linhas para a emissão direta do BPe.",
                            .Duplicado = true});
    Horario = FListas->Criar({.Item = TItemLista::Horario,
                              .Tabela = "ConfigEmitirBPeHorario",
                              .Titulo = "Horário",
                              .Subtitulo = "Determina os horários para a emissão direta do BPe.",
                              .JuncoesExternas = true});
    FCiclo->CriarPaginaFrequencia(false, "Frequência",
                                  "Determina os dias da semana e as vigências da emissão direta do BPe.");
    FCiclo->CriarPaginaSituacao("Situação", "Situação da configuração para a emissão de BPe.");
    MontarPagina(this, {.Name = "pagConfigEmitirBPeSituacao",
                        .Rows = {{.Kind = ckButton,
                                  .Name = "btnNovaSituacao",
                                  .Caption = "Nova",
                                  .Width = 10,
                                  .Stretch = 0,
                                  .OnChange = [this](QObject*) { btnNovaSituacaoClick(); }}}});
    FCiclo->CriarMenu();

    // Only the grid that this form builds itself is wired here.
    TipoBilhete.Grade->OnEditButtonClick = [this](TDBGrid&) { grdEditButtonClick(); };
}

TFConfigEmitirBPe::TLista TFConfigEmitirBPe::CriarLista(const char* Tabela, const char* Titulo, const char* Subtitulo)
{
    using namespace configEmitirBPe;
    // The object names all derive from the table: "ConfigEmitirBPeTipoBilhete" gives
    // "pagConfigEmitirBPeTipoBilhete", and likewise with "nav" and "grd". The three byte arrays
    // are named locals because the layout points into them until MontarPagina is done.
    TLista l;
    const QByteArray t(Tabela);
    const QByteArray pagina = "pag" + t;
    const QByteArray navegador = "nav" + t;
    const QByteArray grade = "grd" + t;
    // Must run before MontarPagina, since it sets l.Fonte, which the page takes as its source.
    // ConfigEmitirBPe_Id is the column that ties the rows to the rule, so the list's fields must
    // include it, as Chaves does.
    l.DS = CriarDetalhe(Tabela, l.Fonte, QStringLiteral("ConfigEmitirBPe_Id"));
    l.DS->setIdField(QStringLiteral("Id"));
    l.Pagina = MontarPagina(
        this, {.Name = pagina.constData(),
               .Title = Titulo,
               .Subtitle = Subtitulo,
               .Source = l.Fonte,
               .Rows = {
                   {.Kind = ckNavigator, .Name = navegador.constData(), .Buttons = kBotoes, .Into = &l.Navegador},
                   {.Kind = ckGrid, .Name = grade.constData(), .Into = &l.Grade},
               }});
    // Typed text reaches the fields in capitals, which is why the check of the classification
    // ignores case.
    l.Grade->setCharCase(ecUpperCase);
    return l;
}

void TFConfigEmitirBPe::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master page is linked for posting only, as Preparar opens its dataset. The links are
    // made before Preparar, so they are in place when the master opens.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    for (TLista* l : {&TipoBilhete, &Agencia, &Embarque, &Linha, &Horario})
        FPageLinks->Add(l->Pagina, {l->DS}, {paOpen, paClose, paPost});
    TCicloRegra::TFrequencias* f = FCiclo->FrequenciasVenda();
    // The frequency page carries two datasets, the days and their validity periods, which open,
    // close and post together.
    FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    // No paPost here: a new status is entered through the dialog of btnNovaSituacaoClick, not
    // typed on the page.
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
}

int TFConfigEmitirBPe::RegraAtual() const
{
    // The callers in this class take zero or less as "no rule" and stop before they write
    // anything.
    return FCiclo->RegraAtual();
}

void TFConfigEmitirBPe::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

void TFConfigEmitirBPe::Preparar()
{
    using namespace configEmitirBPe;
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Static because the metadata below gets a bare pointer to this text, which must stay valid
    // after Preparar ends. It is computed once, by the first window, and later windows reuse it.
    static const QByteArray situacao = FCiclo->OrigemSituacao();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "ConfigEmitirBPe", .Filter = "ConfigEmitirBPe.Id IS NULL",
                                   .Order = "ConfigEmitirBPe.Id"}, {
        {.FieldName = "Id", .Origin = "ConfigEmitirBPe.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 5, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "ConfigEmitirBPe.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descricação", .DisplayWidth = 50, .Flags = editado | ffRequired},
        {.FieldName = "VigenciaHoraInicial", .Origin = "ConfigEmitirBPe.VigenciaHoraInicial", .DataType = ftTime,
         .DisplayLabel = "Hora inicial", .DefaultValue = "00:00:00", .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        {.FieldName = "VigenciaHoraFinal", .Origin = "ConfigEmitirBPe.VigenciaHoraFinal", .DataType = ftTime,
         .DisplayLabel = "Hora final", .DefaultValue = "00:00:00", .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        {.FieldName = "TempoEmissaoAntesEmbarque", .Origin = "ConfigEmitirBPe.TempoEmissaoAntesEmbarque",
         .DataType = ftInteger, .DisplayLabel = "Tempo antes do embarque", .DefaultValue = 0, .Flags = editado,
         .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento)},
        {.FieldName = "Confirmado", .Origin = "ConfigEmitirBPe.Confirmado", .DataType = ftInteger,
         .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffReadOnly | ffHistory,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento)},
        {.FieldName = "Usuario", .Origin = "(SELECT Usuarios.Nome FROM ConfigEmitirBPeSituacao AS s"
                                           " JOIN Usuarios ON Usuarios.IdUser = s.Usuario_Id"
                                           " WHERE s.ConfigEmitirBPe_Id = ConfigEmitirBPe.Id ORDER BY s.Id DESC LIMIT 1)",
         .DataType = ftString, .Size = 100, .DisplayLabel = "Usuário", .Flags = ffReadOnly},
        {.FieldName = "Situacao", .Origin = situacao.constData(), .DataType = ftString, .Size = 20,
         .DisplayLabel = "Situação", .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) { HabilitarPaginas(); });
    // Another rule may have another advance before boarding, so the pages are set again on each
    // move.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });
    // The post may have changed the advance, and with it the pages that apply and the rows that
    // GravarMestre leaves in the tables. Both section lists are read again if open, so that
    // neither shows rows already gone.
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        HabilitarPaginas();
        for (TLista* l : {&Agencia, &Embarque})
            if (l->DS->Active())
                l->DS->RefreshAll();
    });
    // A rule keeps agencies or boarding points, by its advance before boarding, in its own write.
    FCiclo->GravarMestre = [this](int kind) {
        // A new rule has no agencies or boarding points yet, so only an edit needs the adjustment.
        // It runs on the master's own connection, which keeps it in the same transaction as the
        // rule.
        if (kind == ukModify)
            AjustarTipoRegraBPe(*dsMestre->Connection(), RegraAtual(),
                                dsMestre->FieldByName(QStringLiteral("TempoEmissaoAntesEmbarque")).AsInteger());
    };
    FCiclo->Preparar();
    PrepararListas();
    // Opened last, once the fields, the handlers and the detail lists are ready, because opening
    // it can already fire them.
    dsMestre->Open();
}

void TFConfigEmitirBPe::PrepararListas()
{
    using namespace configEmitirBPe;
    TEvento& evento = GetEvento();
    // Describe sets the table, joins and order with no fields; the fields are then added one by
    // one from the vector, keeping its order.
    const auto descrever = [](TLista& l, TKyMetadataDef def, std::vector<TKyMetaFieldDef> campos) {
        l.DS->Metadata().Describe(def, {});
        for (const TKyMetaFieldDef& c : campos)
            l.DS->Metadata().AddFields({c});
    };
    // clang-format off
    descrever(TipoBilhete, {.TableName = "ConfigEmitirBPeTipoBilhete",
                            .Joins = "LEFT JOIN TipoBilhete ON TipoBilhete.Id = ConfigEmitirBPeTipoBilhete.TipoBilhete_Id",
                            .Order = "ConfigEmitirBPeTipoBilhete.Id"},
        Juntar(Chaves("ConfigEmitirBPeTipoBilhete.Id", "ConfigEmitirBPeTipoBilhete.ConfigEmitirBPe_Id"), {
            {.FieldName = "TipoBilhete_Id", .Origin = "ConfigEmitirBPeTipoBilhete.TipoBilhete_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHistory | ffHide | ffRequired},
            {.FieldName = "TipoBilhete_Codigo", .Origin = "TipoBilhete.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Código", .DisplayWidth = 7, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field&, const QString& t) {
                 // The user types the code, but the hidden TipoBilhete_Id is what gets saved, so
                 // the id, code and description are set together.
                 evento.TipoBilheteSetText(*TipoBilhete.DS, QStringLiteral("TipoBilhete_Id"),
                                           QStringLiteral("TipoBilhete_Codigo"), QStringLiteral("TipoBilhete_Descricao"),
                                           t);
             }},
            {.FieldName = "TipoBilhete_Descricao", .Origin = "TipoBilhete.Descricao", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Tipo de bilhete", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "Classificacao", .Origin = "ConfigEmitirBPeTipoBilhete.Classificacao", .DataType = ftString,
             .Size = 20, .DisplayLabel = "Classificação", .DisplayWidth = 25,
             .Flags = ffInsert | ffModify | ffHistory | ffRequired,
             .OnSetText = [](Field& f, const QString& t) {
                 const QString texto = t.trimmed();
                 // An empty text clears the field without an error at this point. The field is
                 // still ffRequired, so the row needs a value before it can be posted.
                 if (texto.isEmpty()) {
                     f.Clear();
                     return;
                 }
                 // The whole word must match, in any case: "PARCIAL" sets "Parcial", while "PARC"
                 // matches nothing and ends in the error below. The field gets the spelling of the
                 // list, not the one typed.
                 for (const QString& c : SClassificacoes)
                     if (c.compare(texto, Qt::CaseInsensitive) == 0) {
                         f.setAsString(c);
                         return;
                     }
                 RaiseFieldErrorFmt(&f, QStringLiteral("Valor inválido no campo '%s'"), {f.DisplayLabel()});
             }},
            {.FieldName = "DataHoraRegistro", .Origin = "ConfigEmitirBPeTipoBilhete.DataHoraRegistro",
             .DataType = ftDateTime, .DisplayLabel = "Data e hora de registro", .DisplayWidth = 18,
             .Flags = ffInsert | ffModify | ffRequired},
        }));
    // Rows get the time the window was built, not the time of their own insertion: with the window
    // opened at 09:00, a row added at 10:30 is registered at 09:00. ForceValue sets the field from
    // code, with no typing by the user.
    FEventos.Ligar(TipoBilhete.DS->OnNewRecord, [this](DataSet&) {
        TipoBilhete.DS->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(FAbertura));
    });

    // clang-format on

    const auto aoAbrir = [this](TLista& l, std::vector<const char*> busca,
                                std::vector<std::pair<const char*, QStringList>> escolhas) {
        // The handler keeps a reference to l and fires at every opening, long after this call, so
        // l must be a member of the form and never a local copy. The column names and choices are
        // copied into it.
        FEventos.Ligar(l.DS->AfterOpen, [&l, busca, escolhas](DataSet&) {
            for (const char* c : busca)
                l.Grade->SetButtonStyle(QLatin1String(c), cbsEllipsis);
            for (const auto& [c, itens] : escolhas)
                l.Grade->SetPickList(QLatin1String(c), itens);
        });
    };
    aoAbrir(TipoBilhete, {"TipoBilhete_Codigo"}, {{"Classificacao", SClassificacoes}});

    // Every list under the freeze; the engine's lists check their rows against the rule's stored
    // ones inside the row's write, under the rule's lock.
    FCiclo->LigarLista(TipoBilhete.DS);
    FEventos.Ligar(TipoBilhete.DS->BeforePost, [this](DataSet&) { UpperCaseFields(*TipoBilhete.DS); });
    // Prepares the four lists that FListas created: agencies, boarding points, lines and times.
    FListas->Preparar();
}

void TFConfigEmitirBPe::HabilitarPaginas()
{
    // The base goes first, because the two calls at the end overrule what it sets for the agency
    // and boarding pages.
    TFBaseAssDBMap::HabilitarPaginas();
    // A rule being inserted counts as a record even while the dataset is empty. The advance is
    // read only when there is a record: 0 opens the agencies page, 1 or more the boarding points
    // page, and with no record both stay closed.
    const bool registro = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    const bool embarques =
        registro && dsMestre->FieldByName(QStringLiteral("TempoEmissaoAntesEmbarque")).AsInteger() > 0;
    Agencia.Pagina->setPageEnabled(registro && !embarques);
    Embarque.Pagina->setPageEnabled(embarques);
}

void TFConfigEmitirBPe::navMestreLocalizarClick()
{
    TConfigEmitirBPe r;
    // Narrows the master to the one rule found. When the search is left without a choice, the
    // current rule stays on screen.
    if (GetBusca().ConfigEmitirBPe(r))
        Filtrar(dsMestre, QStringLiteral("ConfigEmitirBPe.Id = ") + QString::number(r.Id));
}

void TFConfigEmitirBPe::AdicionarUF(bool Embarques)
{
    TUF uf;
    // The rule is tested first, so the state search doesn't open when there is no rule to add
    // sections to.
    if (RegraAtual() <= 0 || !GetBusca().UF(uf))
        return;
    TLista& l = ListaSecoes(Embarques);
    {
        // The inner block ends the wait window before the list is read again, and does so too if
        // the write raises an error.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
        // Writes to the table directly, past the dataset and its handlers, so the new rows only
        // appear after the RefreshAll below.
        AdicionarSecoesUFRegraBPe(*l.DS->Connection(), Embarques ? STabelaEmbarquesBPe : STabelaAgenciasBPe,
                                  RegraAtual(), uf.Id);
    }
    l.DS->RefreshAll();
    l.DS->First();
}

void TFConfigEmitirBPe::AdicionarGrupo(bool Embarques)
{
    if (RegraAtual() <= 0)
        return;
    TLista& l = ListaSecoes(Embarques);
    const char* tabela = Embarques ? STabelaEmbarquesBPe : STabelaAgenciasBPe;
    // The kind of section grouping picks the path: 0 builds an SQL condition from a list, 1
    // searches for a registered group, and any other value leaves without adding anything.
    const int tipo = DM->Verificar_TipoGrupoSeccionamento();
    if (tipo == 0) {
        TCEEM ceem;
        const QString condicao = DM->Verificar_ListaPolo(ceem);
        // An empty condition must stop here, as it would put no limit on the sections to add.
        if (condicao.isEmpty())
            return;
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
        AdicionarSecoesCondicaoRegraBPe(*l.DS->Connection(), tabela, RegraAtual(), condicao);
    } else if (tipo == 1) {
        TGrupoSeccionamento g;
        // Leaving the search without a group ends the method before the wait window shows and
        // before anything is written.
        if (!GetBusca().GrupoSeccionamento(g))
            return;
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
        AdicionarSecoesGrupoRegraBPe(*l.DS->Connection(), tabela, RegraAtual(), g.Id);
    } else {
        return;
    }
    l.DS->RefreshAll();
    l.DS->First();
}

void TFConfigEmitirBPe::Limpar(bool Embarques)
{
    TLista& l = ListaSecoes(Embarques);
    // The question comes last, so the user is asked only when there is a rule with rows to delete.
    if (RegraAtual() <= 0 || !l.DS->Active() || l.DS->IsEmpty()
        || !ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // Deletes in one call on the table, limited to this rule and to the list of the page whose
    // button was clicked. The dataset still holds the old rows until it is read again.
    LimparListaRegraBPe(*l.DS->Connection(), Embarques ? STabelaEmbarquesBPe : STabelaAgenciasBPe, RegraAtual());
    l.DS->RefreshAll();
}

void TFConfigEmitirBPe::grdEditButtonClick()
{
    TTipoBilhete t;
    // The column is checked before the search opens, so the button does nothing in other columns.
    // The id is filled along with the visible code and description because it is what the row
    // saves.
    if (BuscaNaColuna(*TipoBilhete.Grade, "TipoBilhete_Codigo") && GetBusca().TipoBilhete(t))
        PreencherDaBusca(*TipoBilhete.DS, {{"TipoBilhete_Id", Variant(t.Id)},
                                           {"TipoBilhete_Codigo", Variant(t.Codigo)},
                                           {"TipoBilhete_Descricao", Variant(t.Descricao)}});
}

void TFConfigEmitirBPe::btnNovaSituacaoClick()
{
    const int regra = RegraAtual();
    if (regra <= 0)
        RaiseError(SMsgRegraNenhumRegistro);
    // The latest status, the one with the highest id, is read from the database rather than from
    // the Situacao field on screen, so a cancellation made in another window counts too. With rows
    // 7 and 9, row 9 decides.
    if (KyScalar(*dsMestre->Connection(),
                 QStringLiteral("SELECT Situacao FROM ConfigEmitirBPeSituacao WHERE ConfigEmitirBPe_Id = :Id"
                                " ORDER BY Id DESC LIMIT 1"),
                 {{"Id", regra}})
            .toString()
        == QLatin1String("Cancelado"))
        RaiseError(QStringLiteral("Este registro já foi cancelado."));
    // When the dialog isn't confirmed, nothing is read again.
    if (!ExecutarConfigEmitirBPeSituacaoDlg(this))
        return;
    // The master's status and user columns come from the status rows, so the record is read again.
    // This is done only while browsing, since a refresh during an edit or insert would put the
    // typed values at risk.
    if (dsMestre->State() == TDataSetState::dsBrowse)
        dsMestre->RefreshRecord();
    // The status list is read again only if its page has already opened it.
    if (FCiclo->dsSituacao->Active())
        FCiclo->dsSituacao->RefreshAll();
}

TFConfigEmitirBPe* ExibirConfigEmitirBPe()
{
    return ShowForm<TFConfigEmitirBPe>(nullptr);
}
