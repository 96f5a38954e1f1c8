#include "VigenciasHorario.h"

#include "DataModule.h"
#include "Field.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "Vigencias.h"
#include "KyDateRangeDlg.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uVigenciaDataDlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QStyle>

const TMembroVigencia MembroHorarioItemDetalhe = {
    "HorarioItemDetalhe", "HorarioItem_Id", "HorarioItem", "", "Ligacao.HorarioItem_Id", true, false, true, false};
const TMembroVigencia MembroHorarioKmTempoVigencia = {
    "HorarioKmTempoVigencia",
    "HorarioKmTempo_Id",
    "Horario",
    "JOIN HorarioKmTempo AS Dono ON Dono.Id = Ligacao.HorarioKmTempo_Id",
    "Dono.Horario_Id",
    true,
    true,
    true,
    true};
const TMembroVigencia MembroFrequenciaVigencia = {
    "FrequenciaVigencia",
    "Frequencia_Id",
    "Horario",
    "JOIN HorarioFrequencia AS Dono ON Dono.Frequencia_Id = Ligacao.Frequencia_Id",
    "Dono.Horario_Id",
    false,
    true,
    true,
    true};
const TMembroVigencia MembroHorarioRestricaoVigencia = {"HorarioRestricaoVigencia",
                                                        "HorarioRestricao_Id",
                                                        "HorarioRestricao",
                                                        "",
                                                        "Ligacao.HorarioRestricao_Id",
                                                        true,
                                                        true,
                                                        true,
                                                        true};
const TMembroVigencia MembroHorarioCotaVigencia = {
    "HorarioCotaVigencia", "HorarioCota_Id", "HorarioCota", "", "Ligacao.HorarioCota_Id", false, true, false, false};

bool VigenciaSobreposta(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id, const Variant& Ligacao_Id,
                        const Variant& DataInicial, const Variant& DataFinal)
{
    const QString sql = QStringLiteral(R"(
        SELECT EXISTS(SELECT * FROM %1 AS Ligacao %2
          JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id
         WHERE %3 = :Dono_Id
           AND NOT (Ligacao.Id <=> :Id)
           AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
           AND IFNULL(Vigencia.DataInicial, '0001-01-01') <= IFNULL(:DataFinal, '9999-12-31')
           AND IFNULL(Vigencia.DataFinal, '9999-12-31') >= IFNULL(:DataInicial, '0001-01-01')))")
                            .arg(QLatin1String(Membro.Tabela), QLatin1String(Membro.JuncaoSobreposicao),
                                 QLatin1String(Membro.ColunaSobreposicao));
    return KyScalar(Conexao, sql,
                    {{"Dono_Id", Dono_Id},
                     {"Id", Ligacao_Id.isNullOrUnassigned() ? Variant::null() : Ligacao_Id},
                     {"DataInicial", DataInicial.isNullOrUnassigned() ? Variant::null() : DataInicial, ftDate},
                     {"DataFinal", DataFinal.isNullOrUnassigned() ? Variant::null() : DataFinal, ftDate}})
               .toInt()
           == 1;
}

void VerificarVigenciaSobrepostaHorario(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id,
                                        const Variant& Ligacao_Id, const Variant& DataInicial, const Variant& DataFinal)
{
    SqlTransaction tx(Conexao);
    KyExecSQL(
        Conexao,
        QStringLiteral("SELECT Id FROM %1 WHERE Id = :Id FOR UPDATE").arg(QLatin1String(Membro.TabelaSobreposicao)),
        {{"Id", Dono_Id}});
    if (VigenciaSobreposta(Conexao, Membro, Dono_Id, Ligacao_Id, DataInicial, DataFinal))
        RaiseError(MsgVigenciaSobreposta());
    tx.commit();
}

void ExcluirVigenciasDono(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id)
{
    SqlTransaction tx(Conexao);
    const QString tabela = QLatin1String(Membro.Tabela);
    const QString coluna = QLatin1String(Membro.ColunaDono);
    KyExecSQL(Conexao,
              QStringLiteral("DELETE VigenciaCancel FROM VigenciaCancel JOIN %1 AS Ligacao"
                             " ON Ligacao.Vigencia_Id = VigenciaCancel.Vigencia_Id WHERE Ligacao.%2 = :Id")
                  .arg(tabela, coluna),
              {{"Id", Dono_Id}});
    KyExecSQL(Conexao,
              QStringLiteral("DELETE Ligacao, Vigencia FROM %1 AS Ligacao"
                             " LEFT JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id WHERE Ligacao.%2 = :Id")
                  .arg(tabela, coluna),
              {{"Id", Dono_Id}});
    tx.commit();
}

TVigenciaHorario::TVigenciaHorario(const TMembroVigencia& Membro, TKyZDataSet* DS,
                                   std::function<int()> DonoSobreposicao, std::function<bool()> Confirmado,
                                   QObject* Parent)
    : QObject(Parent), FMembro(Membro), FDS(DS), FDono(std::move(DonoSobreposicao)), FConfirmado(std::move(Confirmado))
{
    Editor = [this] { VigenciaDataDlg(FDS); };
}

void TVigenciaHorario::Descrever(std::initializer_list<TKyMetaFieldDef> Detalhes)
{
    TEvento& evento = GetEvento();
    const QString tabela = QLatin1String(FMembro.Tabela);
    const QByteArray id = (tabela + QStringLiteral(".Id")).toUtf8();
    const QByteArray dono = (tabela + QLatin1Char('.') + QLatin1String(FMembro.ColunaDono)).toUtf8();
    const QByteArray vigencia = (tabela + QStringLiteral(".Vigencia_Id")).toUtf8();
    const QByteArray juncoes = (QStringLiteral("JOIN Vigencia ON Vigencia.Id = %1.Vigencia_Id "
                                               "LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id "
                                               "LEFT JOIN Usuarios AS UsuarioCancel"
                                               " ON UsuarioCancel.IdUser = VigenciaCancel.Usuario_Id")
                                    .arg(tabela))
                                   .toUtf8();
    const bool ehParada = &FMembro == &MembroHorarioItemDetalhe;
    // clang-format off
    FDS->Metadata().Describe({.TableName = FMembro.Tabela, .Joins = juncoes.constData(), .Order = "Vigencia.DataInicial"}, {
        {.FieldName = "Id", .Origin = id.constData(), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = FMembro.ColunaDono, .Origin = dono.constData(), .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Vigencia_Id", .Origin = vigencia.constData(), .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "DataInicial", .Origin = "Vigencia.DataInicial", .DataType = ftDate,
         .DisplayLabel = "Data inicial", .DisplayWidth = 12, .DefaultValue = "{Date}", .Flags = ffRequired | ffHistory,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "ObsInicial", .Origin = "Vigencia.ObsInicial", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Motivo para início", .DisplayWidth = 30,
         .Flags = ffRequired | ffHistory | (ehParada ? unsigned(ffHide) : 0u)},
        {.FieldName = "DataFinal", .Origin = "Vigencia.DataFinal", .DataType = ftDate, .DisplayLabel = "Data final",
         .DisplayWidth = 12, .Flags = ffHistory,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "ObsFinal", .Origin = "Vigencia.ObsFinal", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Motivo para fim", .DisplayWidth = 30, .Flags = ffHistory | (ehParada ? unsigned(ffHide) : 0u)},
    });
    FDS->Metadata().AddFields(Detalhes);
    FDS->Metadata().AddFields({
        {.FieldName = "DataCancel", .Origin = "VigenciaCancel.DataCancel", .DataType = ftDate,
         .DisplayLabel = "Data do cancelamento", .DisplayWidth = 12,
         .Flags = ffReadOnly | (ehParada ? 0u : unsigned(ffHide)), .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
        {.FieldName = "HoraCancel", .Origin = "VigenciaCancel.HoraCancel", .DataType = ftTime,
         .Flags = ffReadOnly | ffHide, .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
        {.FieldName = "UsuarioCancel", .Origin = "UsuarioCancel.Nome", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "ObsCancel", .Origin = "VigenciaCancel.Obs", .DataType = ftString, .Flags = ffReadOnly | ffHide},
    });
    // clang-format on
    FDS->BeforeInsert = [this](DataSet&) { FPrimeira = FDS->IsEmpty(); };
    FDS->OnNewRecord = [this](DataSet&) {
        if (FMembro.PrimeiraVigencia && FPrimeira)
            FDS->FieldByName(QStringLiteral("ObsInicial")).setAsString(QStringLiteral("Primeira vigência"));
    };
    FDS->AfterInsert = [this](DataSet&) {
        if (FDS->Tag != 1)
            Editor();
    };
    FDS->AfterEdit = [this](DataSet&) {
        if (FDS->Tag != 1)
            Editor();
    };
    FDS->BeforePost = [this](DataSet&) { VerificarSalvar(); };
    FDS->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { Gravar(kind); };
    FDS->AfterUpdate = [this](DataSet&, TUpdateKind kind) { DepoisGravar(kind); };
    FDS->AfterScroll = [this](DataSet&) { AtualizarBotoes(); };
    FDS->AfterOpen = [this](DataSet&) { AtualizarBotoes(); };
}

void TVigenciaHorario::Ligar(TKyDBGrid* Grade, TKywwDBNavigator* Navegador)
{
    Grade->setReadOnly(true);
    Grade->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && !FDS->ViewValue(g.DrawnRow(), FDS->FieldByName(QStringLiteral("DataCancel"))).isNullOrUnassigned())
            fonte = QColor(Qt::gray);
    };
    Grade->OnDblClick = [this](TDBGrid&) {
        if (!FDS->Active() || FDS->IsEmpty())
            return;
        if (FDS->FieldByName(QStringLiteral("DataCancel")).IsNull())
            FDS->Edit();
        else
            Editor();
    };
    if (TKywwNavButton* nova = Navegador->Button(nbsInsert))
        nova->setCaption(QStringLiteral("Nova"));
    navCancelar =
        Navegador->InsertButton(Navegador->objectName() + QStringLiteral("Cancelar"), QStringLiteral("Cancelar"),
                                Navegador->style()->standardIcon(QStyle::SP_DialogCancelButton), nbsRefresh);
    navCancelar->OnClick = [this](QObject*) { Cancelar(); };
    AtualizarBotoes();
}

bool TVigenciaHorario::PodeCancelar() const
{
    return FDS->Active() && !FDS->IsEmpty() && FDS->State() == TDataSetState::dsBrowse
           && FDS->FieldByName(QStringLiteral("DataCancel")).IsNull();
}

void TVigenciaHorario::AtualizarBotoes()
{
    if (navCancelar)
        navCancelar->setEnabled(PodeCancelar());
}

void TVigenciaHorario::Cancelar()
{
    if (!PodeCancelar())
        return;
    DM->CancelarVigencia(FDS->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    FDS->RefreshRecord();
    AtualizarBotoes();
    if (FMembro.InvalidarCacheAoCancelar && FConfirmado())
        DM->InvalidarHorarioCache();
}

void TVigenciaHorario::VerificarSalvar()
{
    if (FMembro.VerificarPeriodo) {
        VerificarCamposVigencia(*FDS);
    } else {
        Field& fim = FDS->FieldByName(QStringLiteral("DataFinal"));
        Field& motivoFim = FDS->FieldByName(QStringLiteral("ObsFinal"));
        if (!fim.IsNull() && motivoFim.AsString().trimmed().isEmpty())
            RaiseFieldErrorFmt(&motivoFim, QStringLiteral("O campo '%s' não pode ficar em branco."),
                               {motivoFim.DisplayLabel()});
    }
    if (VerificarMembro)
        VerificarMembro();
}

void TVigenciaHorario::Gravar(int Kind)
{
    if (Kind == ukDelete)
        return;
    SqlConnection& c = *FDS->Connection();
    const auto valor = [this](const char* campo) { return FDS->FieldByName(QLatin1String(campo)).Value(); };
    VerificarVigenciaSobrepostaHorario(c, FMembro, FDono(), Kind == ukInsert ? Variant::null() : valor("Id"),
                                       valor("DataInicial"), valor("DataFinal"));
    if (Kind == ukInsert)
        FDS->ForceValue(QStringLiteral("Vigencia_Id"),
                        Variant(InserirVigencia(c, valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                                                valor("ObsFinal"))));
    else
        AlterarVigencia(c, valor("Vigencia_Id").toInt(), valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                        valor("ObsFinal"));
}

void TVigenciaHorario::DepoisGravar(int Kind)
{
    if (Kind == ukDelete)
        ExcluirVigencia(*FDS->Connection(), FDS->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    if (FDS->Tag != 1)
        Cache();
}

void TVigenciaHorario::Cache()
{
    if (FMembro.InvalidarCache && FConfirmado())
        DM->InvalidarHorarioCache();
}

void TVigenciaHorario::EmLote(TKyZDataSet& Donos, const std::function<void()>& Operacao)
{
    const Variant atual = Donos.IsEmpty() ? Variant() : Donos.FieldByName(QStringLiteral("Id")).Value();
    if (FDS->State() != TDataSetState::dsBrowse && FDS->State() != TDataSetState::dsInactive)
        FDS->Cancel();
    Donos.DisableControls();
    FDS->DisableControls();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FDS->Tag = 1;
    const auto restaurar = [&] {
        if (FDS->State() == TDataSetState::dsEdit || FDS->State() == TDataSetState::dsInsert)
            FDS->Cancel();
        FDS->Tag = 0;
        if (!atual.isNullOrUnassigned())
            Donos.Locate(QStringLiteral("Id"), atual);
        FDS->EnableControls();
        Donos.EnableControls();
        Seguir();
        QApplication::restoreOverrideCursor();
    };
    try {
        Operacao();
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
    Cache();
}

void TVigenciaHorario::Seguir()
{
    // The owner's grid is frozen, and with it the detail link: the periods of the owner's row
    // now current are read again.
    FDS->Close();
    FDS->Open();
}

void TVigenciaHorario::Completar(TKyZDataSet& Donos, const TDateTime& Inicio, const std::optional<TDateTime>& Fim)
{
    EmLote(Donos, [&] {
        // The owners without any period, read once; each new period saved through its checks.
        QList<Variant> ids;
        for (Donos.First(); !Donos.Eof(); Donos.Next())
            ids << Donos.FieldByName(QStringLiteral("Id")).Value();
        SqlBinds binds;
        const QString lista = KyBindList("Dono", ids, binds);
        auto sem = KyOpenQuery(*FDS->Connection(),
                               QStringLiteral("SELECT Dono.Id FROM %1 AS Dono WHERE Dono.Id IN (%2) AND NOT EXISTS"
                                              " (SELECT * FROM %3 WHERE %3.%4 = Dono.Id) ORDER BY Dono.Id")
                                   .arg(QLatin1String(FMembro.TabelaSobreposicao), lista, QLatin1String(FMembro.Tabela),
                                        QLatin1String(FMembro.ColunaDono)),
                               binds);
        for (; !sem->Eof(); sem->Next()) {
            if (!Donos.Locate(QStringLiteral("Id"), sem->FieldAt(0).Value()))
                continue;
            Seguir();
            FDS->Append();
            FDS->FieldByName(QStringLiteral("DataInicial")).setAsDateTime(Inicio);
            FDS->FieldByName(QStringLiteral("ObsInicial")).setAsString(QStringLiteral("Primeira vigência"));
            if (Fim) {
                FDS->FieldByName(QStringLiteral("DataFinal")).setAsDateTime(*Fim);
                FDS->FieldByName(QStringLiteral("ObsFinal")).setAsString(QStringLiteral("Primeira vigência"));
            }
            FDS->Post();
        }
    });
}

void TVigenciaHorario::Limpar(TKyZDataSet& Donos)
{
    EmLote(Donos, [&] {
        for (Donos.First(); !Donos.Eof(); Donos.Next()) {
            Seguir();
            while (!FDS->IsEmpty())
                FDS->Delete();
        }
    });
}

void TVigenciaHorario::CompletarClick(TKyZDataSet& Donos, bool PedirSenha)
{
    TKyDateRangeDlg dlg;
    dlg.setTitle(QStringLiteral("Completar vigências"));
    dlg.setFromDate(TDateTime::today());
    dlg.setFromIsNull(false);
    dlg.setToRequired(false);
    if (!dlg.Execute())
        return;
    if (PedirSenha && !ExecutarConfSenhaDlg())
        return;
    Completar(Donos, dlg.FromDate(), dlg.ToIsNull() ? std::nullopt : std::optional<TDateTime>(dlg.ToDate()));
}

void TVigenciaHorario::LimparClick(TKyZDataSet& Donos, bool SenhaPrimeiro)
{
    const auto pergunta = [] {
        return MessageDlgDef(QStringLiteral("Deseja excluir todas as vigências?"), mtConfirmation, {mbYes, mbNo}, mbNo)
               == mrYes;
    };
    if (SenhaPrimeiro ? !(ExecutarConfSenhaDlg() && pergunta()) : !(pergunta() && ExecutarConfSenhaDlg()))
        return;
    Limpar(Donos);
}
