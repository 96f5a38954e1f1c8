// The schedule registry's stops page: the stops in route order with their km and times, the
// periods and boarding details of the current stop, and the km and times valid on a date.

#include "DataModule.h"
#include "Exception.h"
#include "Horarios.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "VigenciasHorario.h"
#include "uCadHorario.h"
#include "uConsKmTempo.h"
#include "uEvento.h"
#include "uHorarioItemDlg.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QStyle>

#include <algorithm>

namespace {

// A button of the navigator's own placed before its refresh button.
TKywwNavButton* Botao(TKywwDBNavigator* nav, const char* nome, const char* texto, QStyle::StandardPixmap figura,
                      const char* dica = nullptr)
{
    TKywwNavButton* botao =
        nav->AddButton(QString::fromLatin1(nome), QString::fromUtf8(texto), nav->style()->standardIcon(figura));
    if (dica)
        botao->setToolTip(QString::fromUtf8(dica));
    if (auto* caixa = qobject_cast<QBoxLayout*>(nav->layout()); caixa && nav->Button(nbsRefresh)) {
        caixa->removeWidget(botao);
        caixa->insertWidget(caixa->indexOf(nav->Button(nbsRefresh)), botao);
    }
    return botao;
}

void Tratar(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (...) {
        HandleControlException();
    }
}

} // namespace

void TFCadHorario::CriarPaginaItem()
{
    dsHorarioItem = CriarDetalhe("HorarioItem", dtsHorarioItem, QStringLiteral("Horario_Id"));
    dsHorarioItemDetalhe = CriarDetalhe("HorarioItemDetalhe", dtsHorarioItemDetalhe, QStringLiteral("HorarioItem_Id"));
    dsHorarioItemDetalhe->setMasterSource(dtsHorarioItem);
    dsHorarioItemDetalhe->setMasterFields(QStringLiteral("Id"));
    // clang-format off
    pagItem = MontarPagina(this, {.Name = "pagItem", .Title = "Seccionamentos",
        .Subtitle = "Seccionamentos atendidos pelo horário.", .Source = dtsHorarioItem,
        .Rows = {{.Kind = ckNavigator, .Name = "navItem", .Buttons = {nbsDelete, nbsRefresh}},
                 {.Kind = ckGrid, .Name = "grdItem"},
                 {.Kind = ckGroup, .Name = "grpItemDetalhe", .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = "navItemDetalhe",
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = dtsHorarioItemDetalhe},
                     {.Kind = ckGrid, .Name = "grdItemDetalhe", .Lines = 6, .Source = dtsHorarioItemDetalhe}}}}});
    // clang-format on
    grdItem = findChild<TKyDBGrid*>(QStringLiteral("grdItem"));
    grdItemDetalhe = findChild<TKyDBGrid*>(QStringLiteral("grdItemDetalhe"));
    grdItem->setReadOnly(true);
    auto* navItem = findChild<TKywwDBNavigator*>(QStringLiteral("navItem"));
    auto* navItemDetalhe = findChild<TKywwDBNavigator*>(QStringLiteral("navItemDetalhe"));

    navItemAlterar = Botao(navItem, "navItemAlterar", "Alterar", QStyle::SP_FileDialogDetailedView);
    navItemAlterar->OnClick = [this](QObject*) { navItemAlterarClick(); };
    if (auto* caixa = qobject_cast<QBoxLayout*>(navItem->layout()); caixa && navItem->Button(nbsDelete)) {
        caixa->removeWidget(navItemAlterar);
        caixa->insertWidget(caixa->indexOf(navItem->Button(nbsDelete)), navItemAlterar);
    }
    navItemKmTempo = Botao(navItem, "navItemKmTempo", "Km/tempo", QStyle::SP_FileDialogContentsView);
    navItemKmTempo->OnClick = [this](QObject*) { navItemKmTempoClick(); };

    FVigenciaItem = new TVigenciaHorario(
        MembroHorarioItemDetalhe, dsHorarioItemDetalhe,
        [this] {
            return dsHorarioItem->Active() && !dsHorarioItem->IsEmpty()
                       ? dsHorarioItem->FieldByName(QStringLiteral("Id")).AsInteger()
                       : 0;
        },
        [this] { return Confirmado(); }, this);
    FVigenciaItem->Editor = [this] { AbrirHorarioItemDetalhe(this); };
    navItemDetalheCompletar = Botao(navItemDetalhe, "navItemDetalheCompletar", "Completar",
                                    QStyle::SP_FileDialogNewFolder, "Completar vigências");
    navItemDetalheCompletar->OnClick = [this](QObject*) { FVigenciaItem->CompletarClick(*dsHorarioItem, true); };
    navItemDetalheLimpar = Botao(navItemDetalhe, "navItemDetalheLimpar", "Limpar", QStyle::SP_TrashIcon);
    navItemDetalheLimpar->OnClick = [this](QObject*) { FVigenciaItem->LimparClick(*dsHorarioItem, false); };
    FVigenciaItem->Ligar(grdItemDetalhe, navItemDetalhe);
    if (TKywwNavButton* novo = navItemDetalhe->Button(nbsInsert))
        novo->setCaption(QStringLiteral("Novo"));

    grdItem->OnKeyDown = [this, navItem](TDBGrid&, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            Tratar([this] { navItemAlterarClick(); });
        } else if (Key == Qt::Key_Delete && Shift.testFlag(Qt::ControlModifier)) {
            Key = 0;
            navItem->Button(nbsDelete)->click();
        }
    };
    grdItemDetalhe->OnKeyDown = [navItemDetalhe](TDBGrid&, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            navItemDetalhe->Button(nbsInsert)->click();
        } else if (Key == Qt::Key_Delete && Shift.testFlag(Qt::ControlModifier)) {
            Key = 0;
            navItemDetalhe->Button(nbsDelete)->click();
        }
    };
}

void TFCadHorario::PrepararItem()
{
    TEvento& evento = GetEvento();
    const auto km = [](const char* nome, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = nome,
                               .DataType = ftFloat,
                               .DisplayFormat = "#,##0.0",
                               .DisplayLabel = rotulo,
                               .DisplayWidth = 7,
                               .Flags = ffCalc | ffReadOnly};
    };
    const auto tempo = [&evento](const char* nome, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = nome,
                               .DataType = ftInteger,
                               .DisplayLabel = rotulo,
                               .DisplayWidth = 6,
                               .Flags = ffCalc | ffReadOnly,
                               .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento)};
    };
    // clang-format off
    dsHorarioItem->setIdField(QStringLiteral("Id"));
    dsHorarioItem->Metadata().Describe({.TableName = "HorarioItem",
        .Joins = "JOIN Horario ON Horario.Id = HorarioItem.Horario_Id "
                 "JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id "
                 "JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id "
                 "JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                 " AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id "
                 "JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
                 " AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido "
                 "JOIN HorarioKmTempo ON HorarioKmTempo.Id ="
                 " (SELECT MAX(Ultimo.Id) FROM HorarioKmTempo AS Ultimo WHERE Ultimo.Horario_Id = HorarioItem.Horario_Id) "
                 "LEFT JOIN HorarioKmTempoItem ON HorarioKmTempoItem.HorarioKmTempo_Id = HorarioKmTempo.Id"
                 " AND HorarioKmTempoItem.HorarioItem_Id = HorarioItem.Id",
        .Order = "LinhaKmTempo.KmPercurso"}, {
        {.FieldName = "Id", .Origin = "HorarioItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioItem.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "ComplementoRota_Id", .Origin = "HorarioItem.ComplementoRota_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
        km("KmPercurso", "Km percurso"), km("KmDesvioChegada", "Km chegada"), km("KmDesvioSaida", "Km saída"),
        km("KmTotal", "Km total"),
        tempo("TempoPercurso", "Tempo percurso"), tempo("TempoDesvioChegada", "Tempo chegada"),
        tempo("TempoDesvioSaida", "Tempo saída"), tempo("TempoTotal", "Tempo total"),
    });
    // clang-format on
    dsHorarioItem->BeforeOpen = [this](DataSet&) { CarregarKmTempo(); };
    dsHorarioItem->OnCalcFields = [this](DataSet&) {
        const int complemento = dsHorarioItem->FieldByName(QStringLiteral("ComplementoRota_Id")).AsInteger();
        const auto item = std::find_if(FKmTempo.begin(), FKmTempo.end(), [complemento](const TKmTempoParada& p) {
            return p.ComplementoRota_Id == complemento;
        });
        if (item == FKmTempo.end())
            return;
        const auto km = [this](const char* campo, double valor) {
            dsHorarioItem->FieldByName(QLatin1String(campo)).setAsFloat(valor);
        };
        const auto tempo = [this](const char* campo, int valor) {
            dsHorarioItem->FieldByName(QLatin1String(campo)).setAsInteger(valor);
        };
        km("KmPercurso", item->KmPercurso);
        km("KmDesvioChegada", item->KmDesvioChegada);
        km("KmDesvioSaida", item->KmDesvioSaida);
        km("KmTotal", item->KmTotal);
        tempo("TempoPercurso", item->TempoPercurso);
        tempo("TempoDesvioChegada", item->TempoDesvioChegada);
        tempo("TempoDesvioSaida", item->TempoDesvioSaida);
        tempo("TempoTotal", item->TempoTotal);
    };
    dsHorarioItem->OnNewRecord = [this](DataSet&) {
        dsHorarioItem->FieldByName(QStringLiteral("Horario_Id")).setAsInteger(HorarioAtual());
    };
    // The stop goes with its periods and its values in every km/time set, in the delete's
    // transaction; boarding units follow it by their foreign key.
    dsHorarioItem->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind != ukDelete)
            return;
        ExcluirDependentesParada(*dsHorarioItem->Connection(),
                                 dsHorarioItem->FieldByName(QStringLiteral("Id")).AsInteger());
    };
    dsHorarioItem->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete && dsHorarioItem->Tag != 1 && Confirmado())
            DM->InvalidarHorarioCache();
    };
    dsHorarioItem->AfterDelete = [this](DataSet&) {
        if (dsHorarioItem->ControlsDisabled())
            return;
        const Variant atual = dsHorarioItem->IsEmpty() ? Variant() : dsHorarioItem->FieldByName("Id").Value();
        dsHorarioItem->RefreshAll();
        if (!atual.isNullOrUnassigned())
            dsHorarioItem->Locate(QStringLiteral("Id"), atual);
    };

    FVigenciaItem->Descrever({
        {.FieldName = "PortaoEmbarque",
         .Origin = "HorarioItemDetalhe.PortaoEmbarque",
         .DataType = ftString,
         .Size = 20,
         .DisplayLabel = "Portão",
         .DisplayWidth = 10,
         .Flags = ffInsert | ffModify | ffHistory},
        {.FieldName = "PlataformaEmbarque",
         .Origin = "HorarioItemDetalhe.PlataformaEmbarque",
         .DataType = ftString,
         .Size = 20,
         .DisplayLabel = "Plataforma",
         .DisplayWidth = 10,
         .Flags = ffInsert | ffModify | ffHistory},
        {.FieldName = "TrocaMotorista",
         .Origin = "HorarioItemDetalhe.TrocaMotorista",
         .DataType = ftInteger,
         .Alignment = faCenter,
         .DisplayLabel = "Troca motorista",
         .DisplayWidth = 8,
         .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "TrocaCobrador",
         .Origin = "HorarioItemDetalhe.TrocaCobrador",
         .DataType = ftInteger,
         .Alignment = faCenter,
         .DisplayLabel = "Troca cobrador",
         .DisplayWidth = 8,
         .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "IntervaloMotorista",
         .Origin = "HorarioItemDetalhe.IntervaloMotorista",
         .DataType = ftInteger,
         .Alignment = faCenter,
         .DisplayLabel = "Intervalo motorista",
         .DisplayWidth = 8,
         .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
    });
    const auto abrir = dsHorarioItemDetalhe->AfterOpen;
    dsHorarioItemDetalhe->AfterOpen = [this, abrir](DataSet& d) {
        const bool intermediario =
            dsMestre->Active() && dsMestre->FieldByName(QStringLiteral("Intermediario")).AsInteger() != 0;
        dsHorarioItemDetalhe->FieldByName(QStringLiteral("TrocaCobrador")).setVisible(intermediario);
        if (abrir)
            abrir(d);
    };
}

void TFCadHorario::CarregarKmTempo()
{
    FKmTempo.clear();
    const int horario = HorarioAtual();
    if (horario > 0 && TServico<TServicosViagem>::Registrado())
        FKmTempo = TServico<TServicosViagem>::Obter().KmTempoHorario(*dsMestre->Connection(), horario);
}

void TFCadHorario::navItemAlterarClick()
{
    if (HorarioAtual() <= 0)
        return;
    AbrirHorarioItem(this);
}

void TFCadHorario::navItemKmTempoClick()
{
    TDateTime data = TDateTime::today();
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Km e tempo"), QStringLiteral("Data de saída"), data))
        return;
    const int horario = HorarioAtual();
    SqlConnection& c = *dsMestre->Connection();
    auto paradas =
        KyOpenQuery(c,
                    QStringLiteral("SELECT HorarioItem.ComplementoRota_Id, Seccionamento.Codigo,"
                                   " Seccionamento.Nome FROM HorarioItem"
                                   " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                                   " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                   " WHERE HorarioItem.Horario_Id = :Horario_Id"),
                    {{"Horario_Id", horario}});
    if (paradas->Eof())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const std::vector<TKmTempoParada> itens = TServico<TServicosViagem>::Obter().KmTempoHorarioData(c, horario, data);
    TKyClientDataSet tabela;
    tabela.Criar({{"Codigo", ftString, 4},
                  {"Nome", ftString, 30},
                  {"KmPercurso", ftFloat},
                  {"KmDesvioChegada", ftFloat},
                  {"KmParada", ftFloat},
                  {"KmDesvioSaida", ftFloat},
                  {"TempoPercurso", ftInteger},
                  {"TempoDesvioChegada", ftInteger},
                  {"TempoParada", ftInteger},
                  {"TempoDesvioSaida", ftInteger}});
    for (; !paradas->Eof(); paradas->Next()) {
        const int complemento = paradas->FieldAt(0).AsInteger();
        const auto item = std::find_if(itens.begin(), itens.end(), [complemento](const TKmTempoParada& p) {
            return p.ComplementoRota_Id == complemento;
        });
        if (item == itens.end())
            continue;
        tabela.Append();
        tabela.FieldByName("Codigo").setAsString(paradas->FieldAt(1).AsString());
        tabela.FieldByName("Nome").setAsString(paradas->FieldAt(2).AsString());
        tabela.FieldByName("KmPercurso").setAsFloat(item->KmPercurso);
        tabela.FieldByName("KmDesvioChegada").setAsFloat(item->KmDesvioChegada);
        tabela.FieldByName("KmParada").setAsFloat(item->KmParada);
        tabela.FieldByName("KmDesvioSaida").setAsFloat(item->KmDesvioSaida);
        tabela.FieldByName("TempoPercurso").setAsInteger(item->TempoPercurso);
        tabela.FieldByName("TempoDesvioChegada").setAsInteger(item->TempoDesvioChegada);
        tabela.FieldByName("TempoParada").setAsInteger(item->TempoParada);
        tabela.FieldByName("TempoDesvioSaida").setAsInteger(item->TempoDesvioSaida);
        tabela.Post();
    }
    tabela.setIndexFieldNames(QStringLiteral("KmPercurso"));
    tabela.First();
    ExecutarConsKmTempo(tabela, QStringLiteral("Os dados abaixo são válidos para viagem iniciada na data de saída"
                                               " especificada."));
}
