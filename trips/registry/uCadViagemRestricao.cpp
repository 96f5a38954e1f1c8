// The trip registry's restrictions page: stretches of the trip's own stops closed to a sales
// channel until an end, added one by one or through the wizard, restored from the schedule or
// removed all at once; every change asks first for the right to change restrictions.

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uViagemRestricao.h"
#include "KyConnect.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>

namespace {

const QString SRestrCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SParadasDaViagem =
    QStringLiteral("Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ComplementoRota"
                   " JOIN ViagemItem ON ViagemItem.ComplementoRota_Id = ComplementoRota.Id"
                   " WHERE ViagemItem.Viagem_Id = :Viagem_Id)");

TKywwNavButton* BotaoRestricao(TKywwDBNavigator* nav, const char* nome, const char* texto,
                               QStyle::StandardPixmap figura, const char* dica)
{
    TKywwNavButton* botao =
        nav->AddButton(QString::fromLatin1(nome), QString::fromUtf8(texto), nav->style()->standardIcon(figura));
    botao->setToolTip(QString::fromUtf8(dica));
    return botao;
}

} // namespace

void TFCadViagem::CriarPaginaRestricao()
{
    dsRestricao = CriarDetalhe("Restricao", dtsRestricao, QStringLiteral("Viagem_Id"));
    // clang-format off
    pagRestricao = MontarPagina(this, {.Name = "pagRestricao", .Title = "Restrições",
        .Subtitle = "Itinerários com restrição para venda de passagens.", .Source = dtsRestricao,
        .Rows = {{.Kind = ckNavigator, .Name = "navRestricao",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                 {.Kind = ckGrid, .Name = "grdRestricao"}}});
    // clang-format on
    grdRestricao = findChild<TKyDBGrid*>(QStringLiteral("grdRestricao"));
    auto* nav = findChild<TKywwDBNavigator*>(QStringLiteral("navRestricao"));
    const std::pair<TKywwNavButtonStyle, const char*> dicas[] = {{nbsInsert, "Inserir um novo registro"},
                                                                 {nbsDelete, "Excluir registro corrente"},
                                                                 {nbsEdit, "Editar registro corrente"}};
    for (auto [estilo, dica] : dicas)
        if (TKywwNavButton* b = nav->Button(estilo))
            b->setToolTip(QString::fromUtf8(dica));
    if (TKywwNavButton* nova = nav->Button(nbsInsert))
        nova->setCaption(QStringLiteral("Nova"));
    // The right speaks before the navigator's own question or state change.
    nav->BeforeAction = [this](TKywwNavButtonStyle estilo) {
        if (estilo == nbsInsert || estilo == nbsDelete || estilo == nbsEdit)
            VerificarAlterarRestricao();
    };
    navRestricaoAssistente = BotaoRestricao(nav, "navRestricaoAssistente", "Assistente", QStyle::SP_FileDialogStart,
                                            "Assistente de restrições");
    navRestricaoAssistente->OnClick = [this](QObject*) { KyGuarded([this] { navRestricaoAssistenteClick(); }); };
    navRestricaoRestaurar = BotaoRestricao(nav, "navRestricaoRestaurar", "Restaurar", QStyle::SP_BrowserReload,
                                           "Restaurar as restrições \r\ncom base no horário");
    navRestricaoRestaurar->OnClick = [this](QObject*) { KyGuarded([this] { navRestricaoRestaurarClick(); }); };
    navRestricaoLimpar =
        BotaoRestricao(nav, "navRestricaoLimpar", "Limpar", QStyle::SP_TrashIcon, "Excluir todas as restrições");
    navRestricaoLimpar->OnClick = [this](QObject*) { KyGuarded([this] { navRestricaoLimparClick(); }); };

    // Under the grid: the red of the rows that block even the re-use of seats.
    auto* legenda =
        new QLabel(QStringLiteral("<span style=\"background-color:red; color:red\">&nbsp;&nbsp;&nbsp;</span>&nbsp;"
                                  "Restrição bloqueada geral (incluindo até os aproveitamentos)"),
                   grdRestricao->parentWidget());
    legenda->setObjectName(QStringLiteral("lblRestricaoLegenda"));
    if (auto* caixa = qobject_cast<QBoxLayout*>(grdRestricao->parentWidget()->layout())) {
        const int i = caixa->indexOf(grdRestricao);
        caixa->insertWidget(i < 0 ? caixa->count() : i + 1, legenda);
    }
    grdRestricao->OnEditButtonClick = [this](TDBGrid&) { grdRestricaoEditButtonClick(); };
    grdRestricao->setBooleanFields({QStringLiteral("Ativa=1,0"), QStringLiteral("BloquearConexao=1,0"),
                                    QStringLiteral("BloquearAproveitamento=1,0")});
    grdRestricao->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && dsRestricao->ViewValue(g.DrawnRow(), dsRestricao->FieldByName("BloquearAproveitamento")).toInt() == 1)
            fonte = QColor(Qt::red);
    };
    const auto tabulacao = [this] { grdRestricao->SetOption(dgTabs, dsRestricao->IsEditing()); };
    tabulacao();
    connect(dtsRestricao, &DataSource::stateChange, grdRestricao, tabulacao);
}

void TFCadViagem::PrepararRestricao()
{
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    const auto lista = [&evento](TKyMetaFieldDef d, QStringList itens) {
        d.OnSetText = [&evento, itens](Field& f, const QString& t) { evento.EnumSetText(f, t, itens); };
        return d;
    };
    const auto marca = [&evento](TKyMetaFieldDef d) {
        d.Alignment = faCenter;
        d.Flags = ffInsert | ffModify | ffHistory;
        d.ValidChars = "SIMsimNAOnaoÃã";
        d.OnGetText = std::bind_front(&TEvento::CheckBoxGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
        return d;
    };
    const auto secc = [this](TKyMetaFieldDef d, const char* prefixo) {
        d.OnSetText = [this, prefixo](Field&, const QString& t) { RestricaoSeccionamentoSetText(prefixo, t); };
        return d;
    };
    // clang-format off
    dsRestricao->Metadata().Describe({.TableName = "ViagemRestricao",
        .Joins = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = ViagemRestricao.Seccionamento_Id_Inicial "
                 "LEFT JOIN Seccionamento AS Destino ON Destino.Id = ViagemRestricao.Seccionamento_Id_Final",
        .Order = "Origem.Nome, Destino.Nome"}, {
        {.FieldName = "Id", .Origin = "ViagemRestricao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Viagem_Id", .Origin = "ViagemRestricao.Viagem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHistory | ffHide},
        {.FieldName = "Origem_Id", .Origin = "ViagemRestricao.Seccionamento_Id_Inicial", .DataType = ftInteger,
         .Flags = escrito | ffHide | ffReadOnly},
        secc({.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
              .DisplayWidth = 7, .Flags = 0}, "Origem"),
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Nome da origem",
         .DisplayWidth = 16, .Flags = ffReadOnly},
        lista({.FieldName = "TipoInicial", .Origin = "ViagemRestricao.TipoInicial", .DataType = ftString, .Size = 15,
               .DisplayLabel = "Tipo origem", .DisplayWidth = 11, .Flags = escrito},
              {QStringLiteral("Origem"), QStringLiteral("Embarque")}),
        {.FieldName = "Destino_Id", .Origin = "ViagemRestricao.Seccionamento_Id_Final", .DataType = ftInteger,
         .Flags = escrito | ffHide | ffReadOnly},
        secc({.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
              .DisplayWidth = 7, .Flags = 0}, "Destino"),
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .DisplayLabel = "Nome do destino",
         .DisplayWidth = 16, .Flags = ffReadOnly},
        lista({.FieldName = "TipoFinal", .Origin = "ViagemRestricao.TipoFinal", .DataType = ftString, .Size = 15,
               .DisplayLabel = "Tipo destino", .DisplayWidth = 14, .Flags = escrito},
              {QStringLiteral("Destino"), QStringLiteral("Desembarque")}),
        {.FieldName = "DataFinal", .Origin = "ViagemRestricao.DataFinal", .DataType = ftDate,
         .DisplayLabel = "Data final", .DisplayWidth = 10, .Flags = escrito,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "HoraFinal", .Origin = "ViagemRestricao.HoraFinal", .DataType = ftTime,
         .DisplayLabel = "Hora final", .DisplayWidth = 6, .Flags = escrito,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        lista({.FieldName = "Tipo", .Origin = "ViagemRestricao.Tipo", .DataType = ftString, .Size = 10,
               .DisplayLabel = "Tipo", .DisplayWidth = 8, .DefaultValue = "Ambos", .Flags = escrito | ffRequired},
              {QStringLiteral("Agência"), QStringLiteral("Internet"), QStringLiteral("Ambos")}),
        marca({.FieldName = "Ativa", .Origin = "ViagemRestricao.Ativa", .DataType = ftSmallint,
               .DisplayLabel = "Ativa?", .DisplayWidth = 5, .DefaultValue = 1}),
        marca({.FieldName = "BloquearConexao", .Origin = "ViagemRestricao.BloquearConexao", .DataType = ftSmallint,
               .DisplayLabel = "Bloquear conexão?", .DisplayWidth = 14, .DefaultValue = 1}),
        marca({.FieldName = "BloquearAproveitamento", .Origin = "ViagemRestricao.BloquearAproveitamento",
               .DataType = ftSmallint, .DisplayLabel = "Bloquear geral?", .DisplayWidth = 14, .DefaultValue = 0}),
    });
    // clang-format on
    dsRestricao->AfterOpen = [this](DataSet&) {
        grdRestricao->SetPickList(QStringLiteral("TipoInicial"),
                                  {QStringLiteral("Origem"), QStringLiteral("Embarque")});
        grdRestricao->SetPickList(QStringLiteral("TipoFinal"),
                                  {QStringLiteral("Destino"), QStringLiteral("Desembarque")});
        grdRestricao->SetPickList(QStringLiteral("Tipo"),
                                  {QStringLiteral("Agência"), QStringLiteral("Internet"), QStringLiteral("Ambos")});
        grdRestricao->SetButtonStyle(QStringLiteral("Origem_Codigo"), cbsEllipsis);
        grdRestricao->SetButtonStyle(QStringLiteral("Destino_Codigo"), cbsEllipsis);
    };
    // Any way into edit or out of the table passes here first.
    const auto direito = [this](DataSet&) { VerificarAlterarRestricao(); };
    dsRestricao->BeforeInsert = direito;
    dsRestricao->BeforeEdit = direito;
    dsRestricao->BeforeDelete = direito;
    dsRestricao->BeforePost = [this](DataSet&) { VerificarSalvarRestricao(); };
    // Bulk writes (the wizard, "Limpar") tell the schedule cache once at their end.
    dsRestricao->AfterUpdate = [this](DataSet&, TUpdateKind) {
        if (dsRestricao->Tag == 0 && Confirmado())
            DM->InvalidarHorarioCache();
    };
}

void TFCadViagem::VerificarAlterarRestricao()
{
    const QAction* a = DM ? DM->ActionList.Action(QStringLiteral("actPermitirAlterarRestricao")) : nullptr;
    if (!a || !a->isEnabled() || !a->isVisible())
        RaiseErrorFmt(QStringLiteral("Usuário sem permissão para esta operação:\r%s"),
                      {QStringLiteral("Realizar alterações em Restrições.")});
}

void TFCadViagem::RestricaoSeccionamentoSetText(const char* Prefixo, const QString& Text)
{
    const QString p = QLatin1String(Prefixo);
    const bool origem = p == QLatin1String("Origem");
    GetEvento().Executar(EntradaEvento(QStringLiteral("Seccionamento")), *dsRestricao,
                         {p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"), p + QStringLiteral("_Nome"),
                          QString(), QString(), QString()},
                         {.Texto = Text,
                          .Filtro = SParadasDaViagem,
                          .MsgNaoCad = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                          .Parametros = {{"Viagem_Id", ViagemAtual()}}});
    Field& tipo = dsRestricao->FieldByName(origem ? QStringLiteral("TipoInicial") : QStringLiteral("TipoFinal"));
    if (dsRestricao->FieldByName(p + QStringLiteral("_Id")).IsNull())
        tipo.Clear();
    else if (tipo.AsString().isEmpty())
        tipo.setAsString(origem ? QStringLiteral("Origem") : QStringLiteral("Destino"));
}

void TFCadViagem::grdRestricaoEditButtonClick()
{
    const Field* campo = grdRestricao->SelectedField();
    if (!campo)
        return;
    QString prefixo;
    if (campo->FieldName() == QLatin1String("Origem_Codigo"))
        prefixo = QStringLiteral("Origem");
    else if (campo->FieldName() == QLatin1String("Destino_Codigo"))
        prefixo = QStringLiteral("Destino");
    else
        return;
    TViagemItem item;
    if (!GetBusca().ViagemItem(item, ViagemAtual()))
        return;
    dsRestricao->EnsureEditing();
    dsRestricao->ForceValue(prefixo + QStringLiteral("_Id"), Variant(item.Seccionamento.Id));
    dsRestricao->ForceValue(prefixo + QStringLiteral("_Codigo"), Variant(item.Seccionamento.Codigo));
    dsRestricao->ForceValue(prefixo + QStringLiteral("_Nome"), Variant(item.Seccionamento.Nome));
    Field& tipo = dsRestricao->FieldByName(prefixo == QLatin1String("Origem") ? QStringLiteral("TipoInicial")
                                                                              : QStringLiteral("TipoFinal"));
    if (tipo.AsString().isEmpty())
        tipo.setAsString(prefixo == QLatin1String("Origem") ? QStringLiteral("Origem") : QStringLiteral("Destino"));
}

void TFCadViagem::VerificarSalvarRestricao()
{
    Field& origem = dsRestricao->FieldByName(QStringLiteral("Origem_Codigo"));
    Field& destino = dsRestricao->FieldByName(QStringLiteral("Destino_Codigo"));
    const QString o = origem.AsString().trimmed();
    const QString d = destino.AsString().trimmed();
    if (o.isEmpty() && d.isEmpty())
        RaiseFieldErrorFmt(&origem, SRestrCampoEmBranco, {QStringLiteral("Origem")});
    if (o == d)
        RaiseFieldErrorFmt(&destino, QStringLiteral("'%s' e '%s' não podem ser iguais."),
                           {QStringLiteral("Origem"), QStringLiteral("Destino")});
    Field& tipoInicial = dsRestricao->FieldByName(QStringLiteral("TipoInicial"));
    Field& tipoFinal = dsRestricao->FieldByName(QStringLiteral("TipoFinal"));
    if (!o.isEmpty() && tipoInicial.AsString().isEmpty())
        RaiseFieldErrorFmt(&tipoInicial, SRestrCampoEmBranco, {QStringLiteral("Tipo origem")});
    if (!d.isEmpty() && tipoFinal.AsString().isEmpty())
        RaiseFieldErrorFmt(&tipoFinal, SRestrCampoEmBranco, {QStringLiteral("Tipo destino")});
    if (o.isEmpty())
        tipoInicial.Clear();
    if (d.isEmpty())
        tipoFinal.Clear();
    Field& data = dsRestricao->FieldByName(QStringLiteral("DataFinal"));
    Field& hora = dsRestricao->FieldByName(QStringLiteral("HoraFinal"));
    if (!data.IsNull() && hora.IsNull())
        RaiseFieldErrorFmt(&hora, SRestrCampoEmBranco, {QStringLiteral("Hora final")});
    if (data.IsNull() && !hora.IsNull())
        RaiseFieldErrorFmt(&data, SRestrCampoEmBranco, {QStringLiteral("Data final")});
}

void TFCadViagem::navRestricaoAssistenteClick()
{
    VerificarAlterarRestricao();
    VerificarSalvar();
    if (ViagemAtual() == 0)
        return;
    AbrirViagemRestricao(this);
}

void TFCadViagem::navRestricaoRestaurarClick()
{
    VerificarAlterarRestricao();
    VerificarSalvar();
    const int id = ViagemAtual();
    if (id == 0 || !ConfirmMsg(QStringLiteral("Deseja restaurar as restrições padrões da viagem?")))
        return;
    TAtualizarViagem::ClassAtualizarRestricao({id}, true);
    if (dsRestricao->Active())
        dsRestricao->RefreshAll();
    if (Confirmado())
        DM->InvalidarHorarioCache();
}

// Every restriction goes, or none: the deletes share one transaction.
void TFCadViagem::navRestricaoLimparClick()
{
    VerificarAlterarRestricao();
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todas as restrições?")) || !ExecutarConfSenhaDlg())
        return;
    if (dsRestricao->IsEditing())
        dsRestricao->Cancel();
    dsRestricao->Tag = 1;
    const auto marca = qScopeGuard([this] { dsRestricao->Tag = 0; });
    try {
        SqlTransaction tx(*dsRestricao->Connection());
        ExcluirTudo({dsRestricao});
        tx.commit();
    } catch (...) {
        try {
            dsRestricao->RefreshAll();
        } catch (...) {
        }
        throw;
    }
    if (Confirmado())
        DM->InvalidarHorarioCache();
}
