/*
 * Names the link tables of the schedule's period lists and adds filling and emptying in bulk to
 * the shared list. The button methods ask their questions first and then call Completar or Limpar,
 * which both work inside EmLote. There the owners' dataset is moved row by row, and Seguir is
 * called after each move so that the period dataset matches the owner.
 */
#include "VigenciasHorario.h"

#include "DataModule.h"
#include "Field.h"
#include "KyDateRangeDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uConfSenhaDlg.h"

#include <QApplication>

// The values go by position, so their order must match the fields of TMembroVigencia. Here the
// link column itself identifies the owner of the overlap test.
const TMembroVigencia MembroHorarioItemDetalhe = {"HorarioItemDetalhe",
                                                  "HorarioItem_Id",
                                                  "HorarioItem",
                                                  "",
                                                  "Ligacao.HorarioItem_Id",
                                                  true,
                                                  false,
                                                  true,
                                                  false,
                                                  true};
// The link row holds only the set's id, so the join to HorarioKmTempo is what reaches the
// schedule.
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
// The schedule is found through HorarioFrequencia, matched on the frequency's id and not on a row
// id of its own.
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

TVigenciaHorario::TVigenciaHorario(const TMembroVigencia& Membro, TKyZDataSet* DS,
                                   std::function<int()> DonoSobreposicao, std::function<bool()> Confirmado,
                                   QObject* Parent)
    : TListaVigencias(Membro, DS, std::move(DonoSobreposicao), std::move(Confirmado), Parent)
{
    // Gives the base list its hook for dropping the schedule cache.
    Invalidar = [] { DM->InvalidarHorarioCache(); };
}

void TVigenciaHorario::EmLote(TKyZDataSet& Donos, const std::function<void()>& Operacao)
{
    TKyZDataSet* ds = DS();
    // Remembered by id because Operacao moves the cursor. With no owners it stays null, and the
    // return to the row is skipped.
    const Variant atual = Donos.IsEmpty() ? Variant() : Donos.FieldByName(QStringLiteral("Id")).Value();
    // A period still being typed is discarded before the bulk work starts.
    if (ds->State() != TDataSetState::dsBrowse && ds->State() != TDataSetState::dsInactive)
        ds->Cancel();
    Donos.DisableControls();
    ds->DisableControls();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ds->Tag = 1;
    // Shared by the normal and the error path. A row left in edit or insert by a failed Post is
    // cancelled first, then the mark is cleared and the owner's row found again, and Seguir comes
    // after that so the periods shown are those of the restored row.
    const auto restaurar = [&] {
        if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)
            ds->Cancel();
        ds->Tag = 0;
        if (!atual.isNullOrUnassigned())
            Donos.Locate(QStringLiteral("Id"), atual);
        ds->EnableControls();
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

void TVigenciaHorario::Completar(TKyZDataSet& Donos, const TDateTime& Inicio, const std::optional<TDateTime>& Fim)
{
    TKyZDataSet* ds = DS();
    EmLote(Donos, [&] {
        // The owners without any period, read once; each new period saved through its checks.
        QList<Variant> ids;
        for (Donos.First(); !Donos.Eof(); Donos.Next())
            ids << Donos.FieldByName(QStringLiteral("Id")).Value();
        SqlBinds binds;
        const QString lista = KyBindList("Dono", ids, binds);
        // Periods are not filtered by state, so a cancelled one also excludes its owner. The test
        // needs a member whose link column points at its overlap table, as HorarioItem_Id does at
        // HorarioItem; for km/time sets the column holds a set's id while the table is Horario.
        auto sem = KyOpenQuery(*ds->Connection(),
                               QStringLiteral("SELECT Dono.Id FROM %1 AS Dono WHERE Dono.Id IN (%2) AND NOT EXISTS"
                                              " (SELECT * FROM %3 WHERE %3.%4 = Dono.Id) ORDER BY Dono.Id")
                                   .arg(QLatin1String(Membro().TabelaSobreposicao), lista,
                                        QLatin1String(Membro().Tabela), QLatin1String(Membro().ColunaDono)),
                               binds);
        for (; !sem->Eof(); sem->Next()) {
            if (!Donos.Locate(QStringLiteral("Id"), sem->FieldAt(0).Value()))
                continue;
            // Must come between the move and the Append, so that the new period is added under
            // this owner.
            Seguir();
            ds->Append();
            ds->FieldByName(QStringLiteral("DataInicial")).setAsDateTime(Inicio);
            ds->FieldByName(QStringLiteral("ObsInicial")).setAsString(QStringLiteral("Primeira vigência"));
            if (Fim) {
                ds->FieldByName(QStringLiteral("DataFinal")).setAsDateTime(*Fim);
                ds->FieldByName(QStringLiteral("ObsFinal")).setAsString(QStringLiteral("Primeira vigência"));
            }
            // Saved one by one: if the second of three owners is refused, the first keeps its
            // period and the third is not tried.
            ds->Post();
        }
    });
}

void TVigenciaHorario::Limpar(TKyZDataSet& Donos)
{
    TKyZDataSet* ds = DS();
    EmLote(Donos, [&] {
        for (Donos.First(); !Donos.Eof(); Donos.Next()) {
            Seguir();
            // No Next is needed, as each deletion brings another row under the cursor until none
            // is left.
            while (!ds->IsEmpty())
                ds->Delete();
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
    // An end left blank becomes nullopt, and Completar then leaves the final date and its note
    // unset.
    Completar(Donos, dlg.FromDate(), dlg.ToIsNull() ? std::nullopt : std::optional<TDateTime>(dlg.ToDate()));
}

void TVigenciaHorario::LimparClick(TKyZDataSet& Donos, bool SenhaPrimeiro)
{
    const auto pergunta = [] {
        return MessageDlgDef(QStringLiteral("Deseja excluir todas as vigências?"), mtConfirmation, {mbYes, mbNo}, mbNo)
               == mrYes;
    };
    // Both answers are needed in either order, and a failure at the first keeps the second from
    // being asked. No is the question's default button.
    if (SenhaPrimeiro ? !(ExecutarConfSenhaDlg() && pergunta()) : !(pergunta() && ExecutarConfSenhaDlg()))
        return;
    Limpar(Donos);
}
