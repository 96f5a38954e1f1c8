// The validity periods of a schedule's children: the overlap rule over its owners (a stop, or the
// schedule across all its frequencies or km/time sets), the checks and writes of a period through
// the frequency member of the registry, and a failing link write that leaves no period behind.

#include "KyDB.h"
#include "VigenciasHorario.h"
#include "uVigenciaDataDlg.h"

#include "horarios_apoio.h"

namespace horarios {

class Vigencias : public HorarioTeste {};

// One existing period from 10 to 20 March 2030 on one owner; each case a new period of another
// row of the same owner (or of its own row, or of another owner) and whether it overlaps.
TEST_F(Vigencias, Sobreposicao)
{
    const int h = Horario();
    const int outroHorario = Horario("09:00");
    const int fA = Frequencia(h, "0111110");
    const int fB = Frequencia(h, "1000001");
    const int fOutro = Frequencia(outroHorario, "0111110");
    const int ligacaoA = Periodo("FrequenciaVigencia", "Frequencia_Id", fA, QStringLiteral("'2030-03-10'"),
                                 QStringLiteral("'2030-03-20'"));
    Periodo("FrequenciaVigencia", "Frequencia_Id", fB, QStringLiteral("'2030-04-01'"), QStringLiteral("'2030-04-30'"),
            true);
    Periodo("FrequenciaVigencia", "Frequencia_Id", fOutro, QStringLiteral("'2030-01-01'"), QStringLiteral("NULL"));
    // Two km/time sets of the schedule, the first with a period.
    Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Id, Horario_Id, Descricao) VALUES (1, :H, 'A'), (2, :H, 'B')"),
         {{"H", h}});
    Periodo("HorarioKmTempoVigencia", "HorarioKmTempo_Id", 1, QStringLiteral("'2030-03-10'"),
            QStringLiteral("'2030-03-20'"));
    // Two stops, the first with a period.
    const int paradaA = Parada(h, 1);
    const int paradaB = Parada(h, 3);
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", paradaA, QStringLiteral("'2030-03-10'"),
            QStringLiteral("'2030-03-20'"));

    const auto d = [](const char* t) { return t ? Variant(TDateTime::parseSqlDate(t).value()) : Variant::null(); };
    struct Caso {
        const char* nome;
        const TMembroVigencia& membro;
        int dono;
        Variant ligacao;
        const char* inicio;
        const char* fim;
        bool sobrepoe;
    };
    const std::vector<Caso> casos = {
        {"ends on the other's first day", MembroFrequenciaVigencia, h, {}, "2030-03-01", "2030-03-10", true},
        {"starts on the other's last day", MembroFrequenciaVigencia, h, {}, "2030-03-20", "2030-03-31", true},
        {"the next day on", MembroFrequenciaVigencia, h, {}, "2030-03-21", "2030-03-31", false},
        {"inside", MembroFrequenciaVigencia, h, {}, "2030-03-12", "2030-03-13", true},
        {"around", MembroFrequenciaVigencia, h, {}, "2030-03-01", "2030-03-31", true},
        {"no end, from before", MembroFrequenciaVigencia, h, {}, "2030-03-01", nullptr, true},
        {"no end, from after", MembroFrequenciaVigencia, h, {}, "2030-03-21", nullptr, false},
        {"no start, up to before", MembroFrequenciaVigencia, h, {}, nullptr, "2030-03-09", false},
        {"no bounds at all", MembroFrequenciaVigencia, h, {}, nullptr, nullptr, true},
        {"over a cancelled period", MembroFrequenciaVigencia, h, {}, "2030-04-10", "2030-04-12", false},
        {"the period itself, its dates unchanged", MembroFrequenciaVigencia, h, Variant(ligacaoA), "2030-03-10",
         "2030-03-20", false},
        {"another schedule's frequencies",
         MembroFrequenciaVigencia,
         outroHorario,
         {},
         "2029-01-01",
         "2029-12-31",
         false},
        {"a second km/time set of the schedule", MembroHorarioKmTempoVigencia, h, {}, "2030-03-15", "2030-03-16", true},
        {"another stop", MembroHorarioItemDetalhe, paradaB, {}, "2030-03-15", "2030-03-16", false},
        {"the same stop", MembroHorarioItemDetalhe, paradaA, {}, "2030-03-15", "2030-03-16", true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(VigenciaSobreposta(C(), c.membro, c.dono, c.ligacao, d(c.inicio), d(c.fim)), c.sobrepoe) << c.nome;
        const auto erro =
            Erro([&] { VerificarVigenciaSobreposta(C(), c.membro, c.dono, c.ligacao, d(c.inicio), d(c.fim)); });
        EXPECT_EQ(erro, c.sobrepoe ? std::optional<QString>(
                            QStringLiteral("A vigência informada inclui datas que já estão em outra vigência."))
                                   : std::nullopt)
            << c.nome;
    }
}

// Through the registry's frequency member: the period's checks, its Vigencia row written and
// changed with the link, the overlap across the schedule's frequencies, and the delete.
TEST_F(Vigencias, MembroFrequencia)
{
    const int h = Horario();
    const int fA = Frequencia(h, "0111110");
    Frequencia(h, "1000001");
    TFCadHorario* form = Abrir(h);
    form->dsHorarioFrequencia->Open();
    form->dsFrequenciaVigencia->Open();
    TKyZDataSet* ds = form->dsFrequenciaVigencia;
    ds->Tag = 1;
    const auto novo = [&](const char* inicio, const char* fim, const char* obsFim) {
        ds->Append();
        ds->FieldByName(QStringLiteral("DataInicial")).setText(QLatin1String(inicio));
        ds->FieldByName(QStringLiteral("ObsInicial")).setText(QStringLiteral("INICIO"));
        ds->FieldByName(QStringLiteral("DataFinal")).setText(QLatin1String(fim));
        ds->FieldByName(QStringLiteral("ObsFinal")).setText(QLatin1String(obsFim));
        const auto erro = Erro([&] { ds->Post(); });
        if (erro)
            ds->Cancel();
        return erro;
    };
    // The frequency member proposes no first reason.
    ds->Append();
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("ObsInicial")).IsNull());
    ds->Cancel();
    EXPECT_EQ(novo("20/03/2030", "10/03/2030", "FIM"), QStringLiteral("Período inválido."));
    EXPECT_EQ(novo("10/03/2030", "20/03/2030", ""),
              QStringLiteral("O campo 'Motivo para fim' não pode ficar em branco."));
    EXPECT_FALSE(novo("10/03/2030", "20/03/2030", "FIM"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', v.DataInicial, v.ObsInicial, v.DataFinal, v.ObsFinal)"
                                   " FROM FrequenciaVigencia l JOIN Vigencia v ON v.Id = l.Vigencia_Id"
                                   " WHERE l.Frequencia_Id = :F"),
                    {{"F", fA}}),
              QStringLiteral("2030-03-10|INICIO|2030-03-20|FIM"));
    // Only the reason changed: the period itself is left out of the test.
    ds->Edit();
    ds->FieldByName(QStringLiteral("ObsFinal")).setText(QStringLiteral("OUTRO FIM"));
    ds->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT ObsFinal FROM Vigencia")), QStringLiteral("OUTRO FIM"));

    // The second frequency of the schedule may not be valid on those days.
    form->dsHorarioFrequencia->Last();
    EXPECT_EQ(novo("20/03/2030", "", ""),
              QStringLiteral("A vigência informada inclui datas que já estão em outra vigência."));
    EXPECT_FALSE(novo("21/03/2030", "", ""));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 2);

    // A link the database refuses leaves no Vigencia row of its own.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE INSERT ON FrequenciaVigencia FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    form->dsHorarioFrequencia->First();
    EXPECT_TRUE(novo("01/01/2031", "31/01/2031", "FIM"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 2);
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));

    // A delete takes the period's own row and its cancellation.
    Exec(QStringLiteral(
             "INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel)"
             " SELECT Vigencia_Id, CURRENT_DATE, CURRENT_TIME FROM FrequenciaVigencia WHERE Frequencia_Id = :F"),
         {{"F", fA}});
    ds->RefreshAll();
    ds->First();
    EXPECT_FALSE(form->FVigenciaFrequencia->PodeCancelar());
    ds->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel")), 0);
}

// "Completar" gives a first period only to the stops with none at all (one with only a cancelled
// period is passed over); "Limpar" deletes every period of every stop with its cancellation; the
// bulk mark is off again afterwards.
TEST_F(Vigencias, CompletarELimpar)
{
    const int h = Horario();
    const int semPeriodo = Parada(h, 1);
    const int soCancelado = Parada(h, 2);
    const int comPeriodo = Parada(h, 3);
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", soCancelado, QStringLiteral("'2029-01-01'"),
            QStringLiteral("'2029-12-31'"), true);
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", comPeriodo, QStringLiteral("'2029-01-01'"), QStringLiteral("NULL"));

    TKyZDataSet paradas;
    paradas.setConnection(&C());
    paradas.Metadata().Describe(
        {.TableName = "HorarioItem", .Filter = "HorarioItem.Horario_Id = 1", .Order = "HorarioItem.Id"},
        {{.FieldName = "Id", .Origin = "HorarioItem.Id", .DataType = ftInteger, .Flags = ffKey}});
    paradas.Metadata().setFilter(QStringLiteral("HorarioItem.Horario_Id = ") + QString::number(h));
    TKyDataSource fonte(&paradas);
    TKyZDataSet detalhes;
    detalhes.setConnection(&C());
    detalhes.setMasterSource(&fonte);
    detalhes.setMasterFields(QStringLiteral("Id"));
    detalhes.setDetailFields(QStringLiteral("HorarioItem_Id"));
    TVigenciaHorario membro(
        MembroHorarioItemDetalhe, &detalhes, [&] { return paradas.FieldByName(QStringLiteral("Id")).AsInteger(); },
        [] { return false; }, nullptr);
    membro.Descrever();
    paradas.Open();
    detalhes.Open();

    membro.Completar(paradas, TDateTime::fromDate(2030, 1, 1), std::nullopt);
    EXPECT_EQ(detalhes.Tag, 0);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', d.HorarioItem_Id, v.DataInicial, v.ObsInicial,"
                                   " IFNULL(v.DataFinal, '-'), IF(c.Id IS NULL, 'aberta', 'cancelada'))"
                                   " FROM HorarioItemDetalhe d JOIN Vigencia v ON v.Id = d.Vigencia_Id"
                                   " LEFT JOIN VigenciaCancel c ON c.Vigencia_Id = v.Id ORDER BY d.HorarioItem_Id")),
              QStringLiteral("%1/2030-01-01/Primeira vigência/-/aberta|%2/2029-01-01/X/2029-12-31/cancelada|"
                             "%3/2029-01-01/X/-/aberta")
                  .arg(semPeriodo)
                  .arg(soCancelado)
                  .arg(comPeriodo));

    membro.Limpar(paradas);
    EXPECT_EQ(detalhes.Tag, 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HorarioItemDetalhe) + (SELECT COUNT(*) FROM Vigencia)"
                                    " + (SELECT COUNT(*) FROM VigenciaCancel)")),
              0);
}

// Outside bulk mode a new period opens the period editor at once, which posts it on OK.
TEST_F(Vigencias, EditorAoIncluir)
{
    const int h = Horario();
    Frequencia(h, "0111110");
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagFrequencia);
    QString titulo;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFVigenciaDataDlg*>(w);
        ASSERT_NE(d, nullptr);
        titulo = d->windowTitle();
        d->DataSet()->FieldByName(QStringLiteral("DataInicial")).setText(QStringLiteral("01/02/2030"));
        d->DataSet()->FieldByName(QStringLiteral("ObsInicial")).setText(QStringLiteral("INICIO"));
        d->setModalResult(mrOk);
        Processar();
        closeIfOpen(*d);
    });
    form->dsFrequenciaVigencia->Append();
    EXPECT_TRUE(titulo.endsWith(QStringLiteral(" :: Inclusão"))) << titulo.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', DataInicial, ObsInicial) FROM Vigencia")),
              QStringLiteral("2030-02-01|INICIO"));
}

} // namespace horarios
