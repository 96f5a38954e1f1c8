/*
 * Builds the wizard page where a statement's agencies or stops are chosen, and turns the chosen
 * rows into ids or an SQL condition. The variant kept in FVariante shapes the page in montar and
 * is consulted again by the later searches. Sections enter the shared list cdsAgenciaEmitente one
 * at a time, through BuscarSeccionamento or a typed code, or in bulk through AdicionarAgencias,
 * which the state, group and pole methods call with their own filters. A searched row is left in
 * edit, so Ids and the bulk path call CheckBrowseMode before they use the list.
 */
#include "uPaginaAgencias.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "FerramentasComum.h"
#include "ListaAgencias.h"
#include "SeccionamentosFiltro.h"
#include "uBaseAss.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QStyle>

namespace {

const QString SLocalizarAgencia = QStringLiteral("Localizar agência");
const QString SLocalizarSeccionamento = QStringLiteral("Localizar seccionamento");
const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");
const QString SSeccionamentoNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");

// Copies a found section into the current row, which the caller must already have put in insert or
// edit. The texts are cut to their column's size: with a size of 40, a name of 45 characters keeps
// its first 40.
void preencher(TKyClientDataSet& l, const TSeccionamento& s)
{
    l.ForceValue(QStringLiteral("Id"), s.Id);
    l.ForceValue(QStringLiteral("Codigo"), s.Codigo);
    l.ForceValue(QStringLiteral("Nome"), s.Nome.left(l.FieldByName("Nome").Size()));
    l.ForceValue(QStringLiteral("Localidade"), s.Localidade_Nome.left(l.FieldByName("Localidade").Size()));
    l.ForceValue(QStringLiteral("UF"), s.UF.left(l.FieldByName("UF").Size()));
    l.ForceValue(QStringLiteral("Pais"), s.Pais.left(l.FieldByName("Pais").Size()));
    // The column exists only in lists prepared with a group. A section picked by hand gets 0, also
    // when it replaces one that had come with a group.
    if (l.FindField(QStringLiteral("Grupo_Id")))
        l.ForceValue(QStringLiteral("Grupo_Id"), 0);
}

} // namespace

TPaginaAgencias::TPaginaAgencias(TFBaseAss* Form, const char* Subtitulo) : QObject(Form)
{
    montar(Form, Subtitulo);
}

// The variant is copied, but its texts are plain pointers, and Nome and NaoCadastrado are read
// long after construction: they must outlive the page, as literals do.
TPaginaAgencias::TPaginaAgencias(TFBaseAss* Form, const TVarianteAgencias& Variante)
    : QObject(Form), FVariante(Variante)
{
    montar(Form, nullptr);
}

void TPaginaAgencias::montar(TFBaseAss* Form, const char* Subtitulo)
{
    const TVarianteAgencias& v = FVariante;
    const QByteArray nome(v.Nome);
    const QByteArray nav = "nav" + nome, grd = "grd" + nome;
    // Kept in named arrays because the button descriptions below take only constData() pointers
    // into them. With Nome SeccEmbarque the second is navSeccEmbarqueUF.
    const QByteArray botao[] = {nav + "Novo", nav + "UF", nav + "Grupo", nav + "Limpar"};
    setObjectName(QString::fromLatin1("Pagina" + nome));
    cdsAgenciaEmitente = new TKyClientDataSet(Form);
    // Lista matters where the list's name departs from Nome: VarianteRelBaldeacaoAnual has
    // grdSeccEmbarque over cdsSeccOrigem.
    cdsAgenciaEmitente->setObjectName(QString::fromLatin1(v.Lista ? QByteArray(v.Lista) : "cds" + nome));
    dtsAgenciaEmitente = new TKyDataSource(cdsAgenciaEmitente, Form);
    dtsAgenciaEmitente->setObjectName(QString::fromLatin1("dts" + nome));
    // A list of stops gets no group column even though ComGrupo is true by default.
    PrepararListaAgencias(*cdsAgenciaEmitente, !v.Seccionamentos && v.ComGrupo);
    if (v.LarguraNome > 0)
        cdsAgenciaEmitente->FieldByName("Nome").setDisplayWidth(v.LarguraNome);
    cdsAgenciaEmitente->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    // Text typed into the code goes to the section lookup instead of being stored as it stands.
    cdsAgenciaEmitente->FieldByName("Codigo").OnSetText = [this](Field& f, const QString& texto) {
        AgenciaCodigoSetText(f, texto);
    };

    const TSet<TKywwNavButtonStyle> padrao = v.SoExcluir
                                                 ? TSet<TKywwNavButtonStyle>{nbsDelete}
                                                 : TSet<TKywwNavButtonStyle>{nbsDelete, nbsEdit, nbsPost, nbsCancel};
    // clang-format off
    pagAgencias = MontarPagina(Form, {.Name = v.Pagina, .Title = v.Titulo,
        .Subtitle = Subtitulo ? Subtitulo : v.Subtitulo, .Source = dtsAgenciaEmitente,
        .Rows = {
            {.Kind = ckNavigator, .Name = nav.constData(), .Buttons = padrao, .Into = &navAgenciaEmitente},
            {.Kind = ckGrid, .Name = grd.constData(), .Hint = "Pressione SHIFT+F3 para localizar",
             .Into = &grdAgenciaEmitente},
        }});
    // clang-format on
    const std::pair<TKywwNavButtonStyle, const char*> dicas[] = {
        {nbsDelete, "Excluir registro corrente"},
        {nbsEdit, "Editar registro corrente"},
        {nbsPost, "Gravar alterações no registro corrente"},
        {nbsCancel, "Cancelar as alterações feitas no registro corrente"}};
    // All four hints are tried whatever the variant; with SoExcluir the navigator was given only
    // nbsDelete, hence the null test.
    for (const auto& [estilo, dica] : dicas)
        if (TKywwNavButton* b = navAgenciaEmitente->Button(estilo))
            b->setHint(QString::fromUtf8(dica));
    // The caption agrees in gender with what is listed: "Nova" for agência, "Novo" for
    // seccionamento.
    if (v.Novo)
        navAgenciaEmitenteNovo = BotaoNavegador(navAgenciaEmitente, {.Name = botao[0].constData(),
                                                                     .Caption = v.Seccionamentos ? "Novo" : "Nova",
                                                                     .Icon = QStyle::SP_FileIcon,
                                                                     .Hint = "Inserir um novo registro",
                                                                     .First = true,
                                                                     .OnClick = [this] { LocalizarAgencia(true); }});
    if (v.UF)
        navAgenciaEmitenteUF = BotaoNavegador(
            navAgenciaEmitente, {.Name = botao[1].constData(),
                                 .Caption = "UF",
                                 .Icon = QStyle::SP_DirIcon,
                                 .Hint = v.Seccionamentos ? "Adicionar seccionamentos \npor unidade federativa"
                                                          : "Adicionar agências \npor unidade federativa",
                                 .OnClick = [this] { AdicionarUF(); }});
    if (v.Grupo)
        navAgenciaEmitenteGrupo =
            BotaoNavegador(navAgenciaEmitente, {.Name = botao[2].constData(),
                                                .Caption = "Grupo",
                                                .Icon = QStyle::SP_DirOpenIcon,
                                                .Hint = v.Seccionamentos ? "Adicionar grupo\nde seccionamentos"
                                                                         : "Adicionar grupo \nde agências",
                                                .OnClick = [this] { AdicionarGrupo(); }});
    if (v.Limpar)
        navAgenciaEmitenteLimpar = BotaoNavegador(navAgenciaEmitente, {.Name = botao[3].constData(),
                                                                       .Caption = v.LimparTexto,
                                                                       .Icon = QStyle::SP_TrashIcon,
                                                                       .Hint = "Excluir todos registros",
                                                                       .OnClick = [this] { Limpar(); }});
    // Has to follow the creation of the UF and Grupo buttons: before it both pointers are null and
    // would be skipped.
    HabilitarBotoes();
    if (!v.Digitar) {
        // Agencies come only through the buttons: no typed code, no search from the grid.
        cdsAgenciaEmitente->FieldByName("Codigo").setReadOnly(true);
        return;
    }
    grdAgenciaEmitente->OnEditButtonClick = [this](TDBGrid& g) {
        // Only the code's ellipsis searches; it fills the current row.
        if (g.SelectedField()
            && g.SelectedField()->FieldName().compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0)
            LocalizarAgencia(false);
    };
    // Without the ellipsis the click handler above stays assigned; only the button style is left
    // out.
    if (!v.Reticencias)
        return;
    // The style is set again whenever the layout changes, and once right away for the layout
    // already in place.
    grdAgenciaEmitente->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };
    grdAgenciaEmitente->SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis);
}

// An empty list means no type condition. With SoGrupo, tipos(true) returns the agency types for
// the section group, while tipos(false), used by the state and the typed code, returns none.
QStringList TPaginaAgencias::tipos(bool Grupo) const
{
    switch (FVariante.TiposAgencia) {
    case TVarianteAgencias::Tipos::Agencias: return TiposAgencia();
    case TVarianteAgencias::Tipos::SoGrupo: return Grupo ? TiposAgencia() : QStringList();
    case TVarianteAgencias::Tipos::Todos: break;
    }
    return {};
}

void TPaginaAgencias::HabilitarBotoes()
{
    if (!FVariante.UFGrupoComDireito)
        return;
    // A variant without UFGrupoComDireito has returned above with its buttons untouched; here a
    // user restricted to his sectors gets both disabled.
    const bool direito = !DM->RestringirSetor();
    for (TKywwNavButton* b : {navAgenciaEmitenteUF, navAgenciaEmitenteGrupo})
        if (b)
            b->setEnabled(direito);
}

QList<int> TPaginaAgencias::Ids()
{
    cdsAgenciaEmitente->CheckBrowseMode();
    return IdsAgencias(*cdsAgenciaEmitente);
}

QString TPaginaAgencias::Condicao(SqlBinds& Binds, const QString& Campo)
{
    // Through Ids a row still in edit is settled first and so counts in the condition.
    const QList<int> ids = Ids();
    // No rows gives an empty text, not "IN ()", which is not valid SQL; the caller must then leave
    // the condition out.
    if (ids.isEmpty())
        return QString();
    QList<Variant> v;
    for (int id : ids)
        v << Variant(id);
    // The bind name carries Nome so that two pages can share one Binds: boarding and alighting
    // stops use ListaSeccEmbarque and ListaSeccDesembarque.
    return Campo + QStringLiteral(" IN (") + KyBindList(KeptBindName("Lista" + QByteArray(FVariante.Nome)), v, Binds)
           + QLatin1Char(')');
}

void TPaginaAgencias::LocalizarAgencia(bool Nova)
{
    // Only the Agencias variant narrows the search by type; under SoGrupo it stays open to every
    // type.
    BuscarSeccionamento(
        Nova, FVariante.TiposAgencia == TVarianteAgencias::Tipos::Agencias ? FiltroBuscaAgencias() : QString(),
        FVariante.Seccionamentos ? SLocalizarSeccionamento : SLocalizarAgencia);
}

void TPaginaAgencias::BuscarSeccionamento(bool Nova, const QString& Filtro, const QString& Titulo)
{
    TSeccionamento s;
    // A search that returns false leaves the list and any row in edit as they were.
    if (!GetBusca().Seccionamento(s, Filtro, Titulo, FVariante.RestringirSetor))
        return;
    TKyClientDataSet& l = *cdsAgenciaEmitente;
    // A section listed already is not listed twice: its row becomes current instead.
    const bool mesma = !Nova && !l.IsEmpty() && l.FieldByName("Id").AsInteger() == s.Id;
    // The current row is exempt when it is being replaced, or it would count as its own duplicate.
    // With ids 10 and 12 listed and 10 current, finding 12 moves to that row, while finding 10
    // again just refills the row.
    if (!mesma && !l.Lookup(QStringLiteral("Id"), {Variant(s.Id)}, QStringLiteral("Id")).isNull()) {
        // Drops the unfinished insert or edit first, so that moving to the other row does not try
        // to save it.
        l.Cancel();
        l.Locate(QStringLiteral("Id"), Variant(s.Id));
        return;
    }
    if (Nova) {
        // Settles the row in progress before a new one is opened.
        l.CheckBrowseMode();
        l.Append();
    } else if (!l.IsEditing()) {
        // An empty list has no current row to edit, so one is appended. A row already in insert or
        // edit skips this and is filled as it is.
        if (l.IsEmpty())
            l.Append();
        else
            l.Edit();
    }
    // Nothing is posted here: the row stays in edit until the user saves it or a later
    // CheckBrowseMode settles it.
    preencher(l, s);
}

int TPaginaAgencias::AdicionarAgencias(const TFiltroSeccionamentos& Filtro, int Grupo_Id)
{
    cdsAgenciaEmitente->CheckBrowseMode();
    // The :: is required, since this method hides the free function of the same name.
    return ::AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, Filtro, Grupo_Id);
}

int TPaginaAgencias::AdicionarDaUF(int UF_Id)
{
    // Group 0, the same value a section picked by hand receives.
    return AdicionarAgencias(TFiltroSeccionamentos::DaUF(UF_Id).DosTipos(tipos(false)), 0);
}

int TPaginaAgencias::AdicionarDoGrupo(int GrupoSeccionamento_Id)
{
    return AdicionarAgencias(TFiltroSeccionamentos::DoGrupo(GrupoSeccionamento_Id).DosTipos(tipos(true)),
                             GrupoSeccionamento_Id);
}

int TPaginaAgencias::AdicionarDosPolos(const QList<int>& Polos, int CEEM_Id)
{
    // A CEEM's poles are taken as they come, with no type condition.
    return AdicionarAgencias(TFiltroSeccionamentos::DosPolos(Polos), CEEM_Id);
}

void TPaginaAgencias::AdicionarUF()
{
    TUF uf;
    if (GetBusca().UF(uf))
        AdicionarDaUF(uf.Id);
}

void TPaginaAgencias::AdicionarGrupoSeccionamento()
{
    TGrupoSeccionamento grupo;
    if (GetBusca().GrupoSeccionamento(grupo))
        AdicionarDoGrupo(grupo.Id);
}

void TPaginaAgencias::AdicionarGrupoCEEM()
{
    TCEEM ceem;
    // The call also fills ceem, so its Id is read only afterwards, and only when there are poles
    // to add.
    const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
    if (!polos.isEmpty())
        AdicionarDosPolos(polos, ceem.Id);
}

void TPaginaAgencias::AdicionarGrupo()
{
    if (!FVariante.EscolhaCEEM) {
        AdicionarGrupoSeccionamento();
        return;
    }
    // 0 stands for the poles of a CEEM and 1 for a section group; any other answer adds nothing.
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: AdicionarGrupoCEEM(); break;
    case 1: AdicionarGrupoSeccionamento(); break;
    default: break;
    }
}

void TPaginaAgencias::Limpar()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // The row in edit is discarded, not saved, before the list is emptied, so an incomplete row
    // cannot hold up the clearing.
    cdsAgenciaEmitente->Cancel();
    cdsAgenciaEmitente->EmptyDataSet();
}

void TPaginaAgencias::AgenciaCodigoSetText(Field& Campo, const QString& Texto)
{
    // The variant's own wording wins, as in VarianteRelDemoVendaPassagem; otherwise the message
    // depends on whether stops or agencies are listed.
    if (FVariante.NaoCadastrado)
        PreencherAgencia(Campo, Texto, QString::fromUtf8(FVariante.NaoCadastrado));
    else
        PreencherAgencia(Campo, Texto, FVariante.Seccionamentos ? SSeccionamentoNaoCadastrado : SAgenciaNaoCadastrada);
}

// The field is unnamed because the result is written through the list, whose other columns are
// filled as well.
void TPaginaAgencias::PreencherAgencia(Field&, const QString& Texto, const QString& Mensagem)
{
    // A code outside the user's sectors is as unknown as a missing one while he is restricted.
    const QString setor = FVariante.RestringirSetor && DM->RestringirSetor()
                              ? DM->FiltroSetor(QStringLiteral("Seccionamento.Id"))
                              : QString();
    // tipos(false) makes a typed code follow the rule of the state button, not that of the group,
    // so under SoGrupo a section of any type may be typed. An empty setor adds no sector
    // condition.
    AgenciaPorCodigo(*cdsAgenciaEmitente, DM->ConnectionLeitura, Texto, tipos(false), setor, Mensagem);
}
