/*
 * Builds a wizard page holding one or two selection lists, each shown as a group with a navigator
 * and a grid over its own in-memory dataset. The constructor makes the page, datasets and buttons
 * but no fields; Preparar then creates the fields and hooks the typed-key look-up, so it has to
 * run before rows are added or ids read. Rows arrive from a typed key, from the search button
 * through Acrescentar, or for sections from the bulk buttons through AdicionarAgencias. Tipo of
 * the variant steers both the buttons offered and the fields created. Callers finally take the
 * selected ids from the datasets.
 */
#include "uPaginaOrigemDestino.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QStyle>

namespace {

// Adds one chosen record to a list unless its key is already there. The first pair has to be the
// Id, because its value alone is what the duplicate search compares. Settling the row under edit
// comes first, so that a row still being typed takes part in that search and Append starts from
// browse mode.
void Acrescentar(TKyClientDataSet& l, const std::vector<std::pair<const char*, Variant>>& Valores)
{
    l.CheckBrowseMode();
    // A duplicate is no error: the call ends without adding a row.
    if (l.Locate(QStringLiteral("Id"), Valores.front().second))
        return;
    l.Append();
    for (const auto& [campo, valor] : Valores) {
        const Field& f = l.FieldByName(campo);
        // Text is cut to the size of its field: a state name of 60 characters keeps the first 50
        // in the UF list, whose Nome holds 50. Other types go in unchanged. ForceValue serves
        // because fields such as Nome are created read-only for the user.
        l.ForceValue(QLatin1String(campo), f.DataType() == ftString ? Variant(valor.toString().left(f.Size())) : valor);
    }
    l.Post();
}

} // namespace

// Makes the form the parent, so this object is destroyed with it. Once construction ends, the
// other methods read just Tipo and TiposAgencia from the variant, not its text pointers.
TPaginaOrigemDestino::TPaginaOrigemDestino(TFBaseAss* Form, TVarianteOrigemDestino Variante)
    : QObject(Form), FForm(Form), FVariante(std::move(Variante))
{
    Pagina = MontarPagina(Form, {.Name = FVariante.Pagina, .Title = FVariante.Titulo, .Subtitle = FVariante.Subtitulo});
    const QByteArray base(FVariante.Base);
    // An agency page gets a single list named after Base itself, and Desembarque stays null, which
    // the later code has to allow for. Otherwise Base "Regiao" yields "RegiaoEmbarque" and
    // "RegiaoDesembarque". The joined names are temporaries that end with each call, so lista may
    // not keep the pointer.
    if (FVariante.Tipo == TListaOrigemDestino::Agencia) {
        lista(base.constData(), FVariante.Embarque, Embarque);
    } else {
        lista((base + "Embarque").constData(), FVariante.Embarque, Embarque);
        lista((base + "Desembarque").constData(), FVariante.Desembarque, Desembarque);
    }
    // Leaving forward keeps the row being typed in each list.
    FEventos.Ligar(Pagina, &WizardPage::onExitPage, [this](WizardPage* Para) {
        // A null target and a move to the same or an earlier page change nothing: from index 3,
        // going to 2 returns here, while going to 4 settles the lists.
        if (!Para || Para->pageIndex() <= Pagina->pageIndex())
            return;
        for (TKyClientDataSet* l : {Embarque, Desembarque})
            if (l)
                l->CheckBrowseMode();
    });
}

// Builds one list's controls and buttons. Dados refers to the member that receives the dataset
// from FontePagina, so it can be read only after that call.
void TPaginaOrigemDestino::lista(const char* Nome, const char* Titulo, TKyClientDataSet*& Dados)
{
    TKyDataSource* fonte = FontePagina(FForm, Nome, Dados);
    TKywwDBNavigator* nav = nullptr;
    TKyDBGrid* grade = nullptr;
    // The row descriptions below hold bare pointers into these names, so the three arrays have to
    // stay alive until MontarControles has returned.
    const QByteArray nNav = QByteArray("nav") + Nome;
    const QByteArray nGrade = QByteArray("grd") + Nome;
    const QByteArray nGrupo = QByteArray("grp") + Nome;
    // Fills nav and grade through Into, and both are used right afterwards. The navigator has no
    // insert button of its own; new rows come from the added buttons or from typing in the grid.
    MontarControles(Pagina,
                    {{.Kind = ckGroup,
                      .Name = nGrupo.constData(),
                      .Caption = Titulo,
                      .Rows = {{.Kind = ckNavigator,
                                .Name = nNav.constData(),
                                .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                .Into = &nav},
                               {.Kind = ckGrid,
                                .Name = nGrade.constData(),
                                .Hint = "Pressione SHIFT+F3 para localizar",
                                .Into = &grade}}}},
                    fonte);
    grade->setCharCase(ecUpperCase);
    // Inserting in the grid is what lets a user type a key on a new row, which the OnSetText
    // handlers of Preparar then look up.
    grade->setExOptions(grade->ExOptions() << dgAllowInsert << dgAllowDelete);
    // The click handlers outlive this call, so they capture copies of the pointer, the type and
    // the search texts, not the reference Dados.
    TKyClientDataSet* ds = Dados;
    const TListaOrigemDestino Tipo = FVariante.Tipo;
    const bool secoes = Tipo == TListaOrigemDestino::Agencia || Tipo == TListaOrigemDestino::Seccionamento;
    const auto botao = [&](const char* sufixo, const char* texto, QStyle::StandardPixmap figura) {
        return BotaoNavegador(nav, {.Name = (nNav + sufixo).constData(), .Caption = texto, .Icon = figura});
    };
    // The caption follows the Portuguese gender of the item: "Nova" for agência, região and
    // localidade, "Novo" for the others.
    TKywwNavButton* novo = botao("Novo",
                                 Tipo == TListaOrigemDestino::Agencia || Tipo == TListaOrigemDestino::Regiao
                                         || Tipo == TListaOrigemDestino::Localidade
                                     ? "Nova"
                                     : "Novo",
                                 QStyle::SP_FileIcon);
    const QStringList tipos = FVariante.TiposAgencia;
    const QString tituloBusca = QString::fromUtf8(FVariante.TituloBusca);
    // Each case searches first and touches the list only when something was chosen, so a cancelled
    // search leaves even the row being typed as it was.
    novo->OnClick = [ds, Tipo, tipos, tituloBusca](QObject*) {
        switch (Tipo) {
        case TListaOrigemDestino::Agencia:
        case TListaOrigemDestino::Seccionamento: {
            TSeccionamento s;
            // Agencies are searched within the variant's section types and under its title;
            // sections go with an empty filter and a fixed title.
            const bool achou =
                Tipo == TListaOrigemDestino::Agencia
                    ? GetBusca().Seccionamento(s, FiltroBuscaTipos(tipos), tituloBusca, false)
                    : GetBusca().Seccionamento(s, QString(), QStringLiteral("Localizar seccionamento"), false);
            if (achou)
                Acrescentar(*ds, {{"Id", s.Id},
                                  {"Codigo", s.Codigo},
                                  {"Nome", s.Nome},
                                  {"Localidade", s.Localidade_Nome},
                                  {"UF", s.UF},
                                  {"Pais", s.Pais}});
            break;
        }
        case TListaOrigemDestino::Regiao: {
            TRegiao r;
            if (GetBusca().Regiao(r, QString()))
                Acrescentar(*ds, {{"Id", r.Id}, {"Nome", r.Nome}});
            break;
        }
        case TListaOrigemDestino::UF: {
            TUF u;
            if (GetBusca().UF(u))
                Acrescentar(*ds, {{"Id", u.Id}, {"Sigla", u.Sigla}, {"Nome", u.Nome}, {"Pais", u.Pais}});
            break;
        }
        case TListaOrigemDestino::Localidade: {
            TLocalidade l;
            if (GetBusca().Localidade(l))
                Acrescentar(*ds, {{"Id", l.Id}, {"Nome", l.Nome}});
            break;
        }
        }
    };
    if (Tipo == TListaOrigemDestino::Seccionamento) {
        // The search precedes CheckBrowseMode here, so giving up on the state leaves a half-typed
        // row untouched. The group button below settles the row before anything is asked.
        botao("UF", "UF", QStyle::SP_DirIcon)->OnClick = [ds](QObject*) {
            TUF u;
            if (!GetBusca().UF(u))
                return;
            ds->CheckBrowseMode();
            AdicionarAgencias(*ds, DM->ConnectionLeitura, TFiltroSeccionamentos::DaUF(u.Id));
        };
        botao("Grupo", "Grupo", QStyle::SP_DirOpenIcon)->OnClick = [ds](QObject*) {
            ds->CheckBrowseMode();
            // Answer 0 adds the sections of the poles picked for a CEEM, 1 those of a section
            // group, and any other answer adds nothing. An empty pole list is skipped too.
            switch (DM->Verificar_TipoGrupoSeccionamento()) {
            case 0: {
                TCEEM ceem;
                const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
                if (!polos.isEmpty())
                    AdicionarAgencias(*ds, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos));
                break;
            }
            case 1: {
                TGrupoSeccionamento g;
                if (GetBusca().GrupoSeccionamento(g))
                    AdicionarAgencias(*ds, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(g.Id));
                break;
            }
            default: break;
            }
        };
    }
    if (secoes)
        botao("Limpar", "Limpar", QStyle::SP_TrashIcon)->OnClick = [ds](QObject*) {
            if (ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
                ds->EmptyDataSet();
        };
}

// Gives every existing list its fields and its typed-key handler. The handlers capture the dataset
// pointer by value because they run long after this loop.
void TPaginaOrigemDestino::Preparar()
{
    const QStringList tipos = FVariante.TiposAgencia;
    for (TKyClientDataSet* l : {Embarque, Desembarque}) {
        if (!l)
            continue;
        switch (FVariante.Tipo) {
        case TListaOrigemDestino::Agencia:
            PrepararListaAgencias(*l, false);
            // The index and the handler need the Id and Codigo fields, so both come after
            // PrepararListaAgencias.
            l->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
            l->FieldByName("Codigo").OnSetText = [l, tipos](Field&, const QString& t) {
                AgenciaPorCodigo(*l, DM->ConnectionLeitura, t, tipos);
            };
            break;
        case TListaOrigemDestino::Seccionamento:
            PrepararListaAgencias(*l, false);
            l->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
            // Any section type is accepted here, hence the empty arguments, and the refusal speaks
            // of a section where an agency list keeps the default message.
            l->FieldByName("Codigo").OnSetText = [l](Field&, const QString& t) {
                AgenciaPorCodigo(*l, DM->ConnectionLeitura, t, {}, {},
                                 QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"));
            };
            break;
        case TListaOrigemDestino::Regiao:
        case TListaOrigemDestino::Localidade: {
            const bool regiao = FVariante.Tipo == TListaOrigemDestino::Regiao;
            // Id is the visible key the user types, shown as "Código"; Nome is read-only and comes
            // from the look-up. Making Id required keeps a row without a key from being posted.
            l->Criar({{"Id", ftInteger, 0, "Código", 8}, {"Nome", ftString, 100, "Nome", 40, coSomenteLeitura}});
            l->FieldByName("Id").setRequired(true);
            l->FieldByName("Id").OnSetText = [regiao](Field& f, const QString& t) {
                if (regiao)
                    GetEvento().RegiaoSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Nome"), t);
                else
                    GetEvento().LocalidadeSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Nome"), t);
            };
            break;
        }
        case TListaOrigemDestino::UF:
            // For states the typed key is Sigla, while Id and Pais are hidden columns the look-up
            // fills. The text is put in upper case first, so "sp" is searched as "SP".
            l->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                      {"Sigla", ftString, 2, "Sigla", 6},
                      {"Nome", ftString, 50, "Nome", 40, coSomenteLeitura},
                      {"Pais", ftString, 50, nullptr, 0, coOculto | coSomenteLeitura}});
            l->FieldByName("Sigla").setRequired(true);
            l->FieldByName("Sigla").OnSetText = [](Field& f, const QString& t) {
                GetEvento().UFSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Sigla"),
                                      QStringLiteral("Nome"), QStringLiteral("Pais"), t.toUpper());
            };
            break;
        }
    }
}

QList<int> TPaginaOrigemDestino::IdsEmbarque()
{
    return IdsAgencias(*Embarque);
}

// An agency page has no second list, so it answers with an empty one instead of reading a null
// pointer.
QList<int> TPaginaOrigemDestino::IdsDesembarque()
{
    return Desembarque ? IdsAgencias(*Desembarque) : QList<int>();
}
