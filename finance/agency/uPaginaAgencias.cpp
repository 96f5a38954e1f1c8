#include "uPaginaAgencias.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "FerramentasComum.h"
#include "ListaAgencias.h"
#include "SeccionamentosFiltro.h"
#include "uBaseAss.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRedeFormularios.h"

#include <QBoxLayout>
#include <QStyle>

namespace {

const QString SLocalizarAgencia = QStringLiteral("Localizar agência");
const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");

void preencher(TKyClientDataSet& l, const TSeccionamento& s)
{
    l.ForceValue(QStringLiteral("Id"), s.Id);
    l.ForceValue(QStringLiteral("Codigo"), s.Codigo);
    l.ForceValue(QStringLiteral("Nome"), s.Nome.left(l.FieldByName("Nome").Size()));
    l.ForceValue(QStringLiteral("Localidade"), s.Localidade_Nome.left(l.FieldByName("Localidade").Size()));
    l.ForceValue(QStringLiteral("UF"), s.UF.left(l.FieldByName("UF").Size()));
    l.ForceValue(QStringLiteral("Pais"), s.Pais.left(l.FieldByName("Pais").Size()));
    l.ForceValue(QStringLiteral("Grupo_Id"), 0);
}

} // namespace

TPaginaAgencias::TPaginaAgencias(TFBaseAss* Form, const char* Subtitulo) : QObject(Form)
{
    setObjectName(QStringLiteral("PaginaAgencias"));
    cdsAgenciaEmitente = new TKyClientDataSet(Form);
    cdsAgenciaEmitente->setObjectName(QStringLiteral("cdsAgenciaEmitente"));
    dtsAgenciaEmitente = new TKyDataSource(cdsAgenciaEmitente, Form);
    dtsAgenciaEmitente->setObjectName(QStringLiteral("dtsAgenciaEmitente"));
    PrepararListaAgencias(*cdsAgenciaEmitente, true);
    cdsAgenciaEmitente->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    cdsAgenciaEmitente->FieldByName("Codigo").OnSetText = [this](Field& f, const QString& texto) {
        AgenciaCodigoSetText(f, texto);
    };

    // clang-format off
    pagAgencias = MontarPagina(Form, {.Name = "pagAgencias", .Title = "Agências", .Subtitle = Subtitulo,
        .Source = dtsAgenciaEmitente,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navAgenciaEmitente", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navAgenciaEmitente},
            {.Kind = ckGrid, .Name = "grdAgenciaEmitente", .Into = &grdAgenciaEmitente},
        }});
    // clang-format on
    const std::pair<TKywwNavButtonStyle, const char*> dicas[] = {
        {nbsDelete, "Excluir registro corrente"},
        {nbsEdit, "Editar registro corrente"},
        {nbsPost, "Gravar alterações no registro corrente"},
        {nbsCancel, "Cancelar as alterações feitas no registro corrente"}};
    for (const auto& [estilo, dica] : dicas)
        if (TKywwNavButton* b = navAgenciaEmitente->Button(estilo))
            b->setHint(QString::fromUtf8(dica));
    navAgenciaEmitenteNova = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteNova",
                                                                 .Caption = "Nova",
                                                                 .Icon = QStyle::SP_FileIcon,
                                                                 .Hint = "Inserir um novo registro",
                                                                 .First = true,
                                                                 .OnClick = [this] { LocalizarNova(); }});
    navAgenciaEmitenteUF = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteUF",
                                                               .Caption = "UF",
                                                               .Icon = QStyle::SP_DirIcon,
                                                               .Hint = "Adicionar agências\npor unidade federativa",
                                                               .OnClick = [this] { AdicionarUF(); }});
    navAgenciaEmitenteGrupo = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteGrupo",
                                                                  .Caption = "Grupo",
                                                                  .Icon = QStyle::SP_DirOpenIcon,
                                                                  .Hint = "Adicionar grupo\nde agências",
                                                                  .OnClick = [this] { AdicionarGrupo(); }});
    navAgenciaEmitenteLimpar = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteLimpar",
                                                                   .Caption = "Limpar",
                                                                   .Icon = QStyle::SP_TrashIcon,
                                                                   .Hint = "Excluir todos registros",
                                                                   .OnClick = [this] { Limpar(); }});
    grdAgenciaEmitente->OnEditButtonClick = [this](TDBGrid& g) {
        // Only the code's ellipsis searches; it fills the current row.
        if (g.SelectedField() && g.SelectedField()->FieldName() == QStringLiteral("Codigo"))
            LocalizarAgencia(false);
    };
    grdAgenciaEmitente->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };
    grdAgenciaEmitente->SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis);
}

void TPaginaAgencias::LocalizarNova()
{
    LocalizarAgencia(true);
}

QList<int> TPaginaAgencias::Ids()
{
    cdsAgenciaEmitente->CheckBrowseMode();
    return IdsAgencias(*cdsAgenciaEmitente);
}

void TPaginaAgencias::LocalizarAgencia(bool Nova)
{
    BuscarSeccionamento(Nova, QString(), SLocalizarAgencia);
}

void TPaginaAgencias::BuscarSeccionamento(bool Nova, const QString& Filtro, const QString& Titulo)
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, Filtro, Titulo, true))
        return;
    TKyClientDataSet& l = *cdsAgenciaEmitente;
    if (Nova) {
        l.CheckBrowseMode();
        l.Append();
    } else if (!l.IsEditing()) {
        if (l.IsEmpty())
            l.Append();
        else
            l.Edit();
    }
    preencher(l, s);
}

int TPaginaAgencias::AdicionarAgencias(const TFiltroSeccionamentos& Filtro, int Grupo_Id)
{
    cdsAgenciaEmitente->CheckBrowseMode();
    return ::AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, Filtro, Grupo_Id);
}

void TPaginaAgencias::AdicionarUF()
{
    TUF uf;
    if (GetBusca().UF(uf))
        AdicionarAgencias(TFiltroSeccionamentos::DaUF(uf.Id), 0);
}

void TPaginaAgencias::AdicionarGrupoSeccionamento()
{
    TGrupoSeccionamento grupo;
    if (GetBusca().GrupoSeccionamento(grupo))
        AdicionarAgencias(TFiltroSeccionamentos::DoGrupo(grupo.Id), grupo.Id);
}

void TPaginaAgencias::AdicionarGrupoCEEM()
{
    TCEEM ceem;
    const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
    if (!polos.isEmpty())
        AdicionarAgencias(TFiltroSeccionamentos::DosPolos(polos), ceem.Id);
}

void TPaginaAgencias::AdicionarGrupo()
{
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
    cdsAgenciaEmitente->Cancel();
    cdsAgenciaEmitente->EmptyDataSet();
}

void TPaginaAgencias::AgenciaCodigoSetText(Field& Campo, const QString& Texto)
{
    PreencherAgencia(Campo, Texto, SAgenciaNaoCadastrada);
}

void TPaginaAgencias::PreencherAgencia(Field&, const QString& Texto, const QString& Mensagem)
{
    // A code outside the user's sectors is as unknown as a missing one while he is restricted.
    const QString setor = DM->RestringirSetor() ? DM->FiltroSetor(QStringLiteral("Seccionamento.Id")) : QString();
    try {
        AgenciaPorCodigo(*cdsAgenciaEmitente, DM->ConnectionLeitura, Texto, {}, setor);
    } catch (const Exception& e) {
        const QString codigo = CodigoSeccionamento(Texto);
        if (e.message() != QString(SAgenciaNaoCadastrada).replace(QStringLiteral("%s"), codigo))
            throw;
        RaiseError(QString(Mensagem).replace(QStringLiteral("%s"), codigo));
    }
}
