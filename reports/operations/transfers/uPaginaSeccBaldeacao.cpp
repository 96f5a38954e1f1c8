/*
 * Adds to a host form a page where the user gathers a list of sections, kept in the in-memory
 * dataset cdsSecc. Rows come from a typed code, a UF or a group, and Ids gives the host the
 * resulting list. Adding in bulk and reading the ids both call CheckBrowseMode first, so a row
 * still being edited is settled before the list is used.
 */
#include "uPaginaSeccBaldeacao.h"

#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "uBaseAss.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QStyle>

// The form is the QObject parent, so this object is destroyed with it; the button and field
// handlers capture this and rely on that.
TPaginaSeccBaldeacao::TPaginaSeccBaldeacao(TFBaseAss* Form, const char* Nome, const char* Subtitulo) : QObject(Form)
{
    // Comes first because cdsSecc is dereferenced on the next line, and the unique index further
    // down needs the Id field to exist.
    dtsSecc = FontePagina(Form, Nome, cdsSecc);
    PrepararSeccionamentosBaldeacao(*cdsSecc);
    // A section is in the list once.
    cdsSecc->AddIndex(QStringLiteral("IX_Seccionamento"), QStringLiteral("Id"), true);
    // A typed code is not stored directly: it goes to a lookup that works on the dataset itself.
    cdsSecc->FieldByName("Codigo").OnSetText = [this](Field&, const QString& texto) {
        SeccionamentoBaldeacaoPorCodigo(*cdsSecc, DM->ConnectionLeitura, texto);
    };
    pagSeccionamentos = MontarPagina(Form, {.Name = "pagSeccionamentos",
                                            .Title = "Seccionamentos",
                                            .Subtitle = Subtitulo,
                                            .Source = dtsSecc,
                                            .Rows = {
                                                {.Kind = ckNavigator,
                                                 .Name = "navSeccEmbarque",
                                                 .Buttons = {nbsInsert, nbsDelete, nbsPost, nbsCancel},
                                                 .Into = &navSecc},
                                                {.Kind = ckGrid, .Name = "grdSeccEmbarque", .Into = &grdSecc},
                                            }});
    navSeccUF = BotaoNavegador(
        navSecc, {.Name = "navSeccEmbarqueUF", .Caption = "UF", .Icon = QStyle::SP_DirIcon, .OnClick = [this] {
                      AdicionarUF();
                  }});
    navSeccGrupo = BotaoNavegador(navSecc, {.Name = "navSeccEmbarqueGrupo",
                                            .Caption = "Grupo",
                                            .Icon = QStyle::SP_DirOpenIcon,
                                            .OnClick = [this] { AdicionarGrupo(); }});
    navSeccLimpar = BotaoNavegador(navSecc, {.Name = "navSeccEmbarqueLimpar",
                                             .Caption = "Limpar",
                                             .Icon = QStyle::SP_TrashIcon,
                                             .Hint = "Excluir todos registros",
                                             .OnClick = [this] { Limpar(); }});
}

// Giving up the choice returns before CheckBrowseMode, so a row being edited stays untouched.
void TPaginaSeccBaldeacao::AdicionarUF()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    cdsSecc->CheckBrowseMode();
    AdicionarAgencias(*cdsSecc, DM->ConnectionLeitura, TFiltroSeccionamentos::DaUF(uf.Id));
}

void TPaginaSeccBaldeacao::AdicionarGrupo()
{
    cdsSecc->CheckBrowseMode();
    // Type 0 adds the sections of several poles and type 1 those of a single group; another type
    // adds nothing. An empty pole list is skipped instead of being sent as a filter.
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        TCEEM ceem;
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            AdicionarAgencias(*cdsSecc, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos));
        break;
    }
    case 1: {
        TGrupoSeccionamento grupo;
        if (GetBusca().GrupoSeccionamento(grupo))
            AdicionarAgencias(*cdsSecc, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(grupo.Id));
        break;
    }
    default: break;
    }
}

void TPaginaSeccBaldeacao::Limpar()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // The pending edit is dropped, not posted as in the other operations, since its row is about
    // to be removed anyway.
    cdsSecc->Cancel();
    cdsSecc->EmptyDataSet();
}

// Not const, because settling the row being edited can change the dataset before the ids are
// collected.
QList<int> TPaginaSeccBaldeacao::Ids()
{
    cdsSecc->CheckBrowseMode();
    return IdsAgencias(*cdsSecc);
}
