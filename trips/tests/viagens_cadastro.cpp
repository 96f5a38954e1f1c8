// The trip registry over the real tables: the save checks in their order, the password on a
// confirmed trip's vehicle type, a new trip filled from its schedule in the insert's transaction,
// the delete in one transaction, the parcel-line defaults, and the stops page with its dialogs.

#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uTempoViagemDlg.h"
#include "uViagemItemDlg.h"

#include "viagens_apoio.h"

namespace viagens {
namespace {

using kyforms::Erro;

class CadViagem : public ViagemTeste {
protected:
    void SetUp() override
    {
        ViagemTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'ZZ ESTADUAL', 1)"));
        Exec(QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                            " (1, 1, 1)"));
        Exec(QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id) VALUES (1, 1)"));
        horario = Horario("08:00", 4);
        const int sempre = Vigencia();
        for (int complemento : {1, 3, 4})
            Parada(horario, complemento, sempre);
    }

    // A new trip of the schedule at 08:00 on a date to come, not posted.
    static TKyZDataSet* Nova(TFCadViagem* form, const char* data = "10/06/2030")
    {
        TKyZDataSet* ds = form->dsMestre;
        ds->Insert();
        ds->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("100"));
        ds->FieldByName(QStringLiteral("Horario_HoraSaida")).setText(QStringLiteral("08:00"));
        ds->FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("IDA"));
        ds->FieldByName(QStringLiteral("DataSaida")).setText(QLatin1String(data));
        return ds;
    }
    static TFCadViagem* Abrir(int viagem)
    {
        TFCadViagem* form = ExibirCadViagem();
        form->Filtrar(form->dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(viagem));
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }
    // A trip whose stops are written here with their times, the stops page open on it.
    TFCadViagem* ComParadas(std::initializer_list<std::tuple<int, int, int>> Paradas, bool confirmada = false)
    {
        const int v = Viagem(horario, QStringLiteral("'2030-06-10'"));
        for (const auto& [complemento, total, parada] : Paradas)
            Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)"
                                " VALUES (:V, :C, :T, :P)"),
                 {{"V", v}, {"C", complemento}, {"T", total}, {"P", parada}});
        Exec(QStringLiteral("UPDATE Viagem SET Confirmado = :C WHERE Id = :V"), {{"C", confirmada ? 1 : 0}, {"V", v}});
        TFCadViagem* form = Abrir(v);
        form->dsItem->Open();
        return form;
    }
    static QString Tempos(int viagem)
    {
        return Lista(
            QStringLiteral("SELECT CONCAT(ComplementoRota_Id, ':', TempoTotal, '+', TempoParada) FROM ViagemItem"
                           " WHERE Viagem_Id = :V ORDER BY ComplementoRota_Id"),
            {{"V", viagem}});
    }

    int horario = 0;
};

// The ten checks in order, each stopping the save with its own text; all values bound.
TEST_F(CadViagem, VerificacoesAoSalvar)
{
    const int outro = Horario("09:00", 4);
    const int terceiro = Horario("10:00", 4);
    Exec(QStringLiteral("UPDATE Horario SET Confirmado = 0 WHERE Id = :H"), {{"H", terceiro}});
    Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :V"),
         {{"V", Viagem(horario, QStringLiteral("'2030-06-11'"))}});
    Viagem(horario, QStringLiteral("'2030-06-12'"), "08:40", "Extra");
    Viagem(outro, QStringLiteral("'2030-06-13'"), "08:40");
    struct Caso {
        const char* nome;
        const char* data;
        std::vector<std::pair<const char*, const char*>> campos;
        const char* erro;
    };
    const std::vector<Caso> casos = {
        {"schedule not confirmed",
         "10/06/2030",
         {{"Horario_HoraSaida", "10:00"}},
         "Horário não cadastrado ou indisponível."},
        {"extra without note", "10/06/2030", {{"Tipo", "EXTRA"}, {"HoraSaida", "08:30"}}, "'Observação' não pode"},
        {"extra at the schedule's time", "10/06/2030", {{"Tipo", "extra"}, {"Obs", "X"}}, "seja diferente do"},
        {"normal confirmed on the date", "11/06/2030", {}, "Já existe uma viagem normal deste horário nesta data."},
        {"same type, date and time",
         "12/06/2030",
         {{"Tipo", "EXTRA"}, {"HoraSaida", "08:40"}, {"Obs", "X"}},
         "Já existe uma viagem deste horário para esta data e hora."},
        {"another schedule's time",
         "10/06/2030",
         {{"Tipo", "EXTRA"}, {"HoraSaida", "09:00"}, {"Obs", "X"}},
         "A hora de saída desta viagem está igual à hora de saída de outro horário."},
        {"another schedule's trip",
         "13/06/2030",
         {{"Tipo", "DESLOCAMENTO"}, {"HoraSaida", "08:40"}, {"Obs", "X"}},
         "Data e hora de saída duplicada para esta linha e sentido."},
        {"commercial garage",
         "10/06/2030",
         {{"SeccRefInicial_Codigo", "0003"}, {"SeccRefFinal_Codigo", "0002"}},
         "Só é permitido informar seccionamento que não seja garagem."},
        {"commercial start alone", "10/06/2030", {{"SeccRefInicial_Codigo", "0001"}}, "Secc. referência final"},
        {"operational end alone", "10/06/2030", {{"SeccKmOpFinal_Codigo", "0002"}}, "Secc. referência inicial"},
        {"whole",
         "10/06/2030",
         {{"SeccRefInicial_Codigo", "0001"},
          {"SeccRefFinal_Codigo", "0002"},
          {"SeccKmOpInicial_Codigo", "0003"},
          {"SeccKmOpFinal_Codigo", "0002"}},
         nullptr},
    };
    TFCadViagem* form = ExibirCadViagem();
    for (const Caso& c : casos) {
        TKyZDataSet* ds = Nova(form, c.data);
        for (const auto& [campo, valor] : c.campos)
            ds->FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(valor));
        const auto erro = Erro([&] { ds->Post(); });
        if (!c.erro) {
            EXPECT_FALSE(erro) << c.nome << ": " << erro.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(erro) << c.nome;
            EXPECT_TRUE(erro->contains(QString::fromUtf8(c.erro))) << c.nome << ": " << erro->toStdString();
            ds->Cancel();
        }
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem")), 4);
}

// A departure already gone asks first, on the server's clock: No keeps the record in edit and
// writes nothing, Yes saves it.
TEST_F(CadViagem, SaidaPassada)
{
    TFCadViagem* form = ExibirCadViagem();
    TKyZDataSet* ds = Nova(form, "10/06/2020");
    {
        KyMessageResponder nao{mrNo};
        EXPECT_EQ(Erro([&] { ds->Post(); }), QStringLiteral("(abort)"));
        ASSERT_EQ(nao.shown().size(), 1);
        EXPECT_EQ(nao.shown()[0].text,
                  QStringLiteral("A data e hora 10/06/2020 08:00 já passou.\rAceitar mesmo assim?"));
    }
    EXPECT_TRUE(ds->IsEditing());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem")), 0);
    KyMessageResponder sim{mrYes};
    ds->Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem")), 1);
}

// Typing the schedule fills the trip from the confirmed schedule, a change of direction clears
// it, "Normal" puts the schedule's time back; the new trip gets its stops and times and the first
// situation with its row; a generation that fails leaves no trip.
TEST_F(CadViagem, NovaViagemGeraDados)
{
    TFCadViagem* form = ExibirCadViagem();
    TKyZDataSet* ds = Nova(form);
    const auto texto = [ds](const char* f) { return ds->FieldByName(QLatin1String(f)).DisplayText(); };
    EXPECT_EQ(texto("Horario_Id"), QString::number(horario));
    EXPECT_EQ(texto("TipoVeiculo_Descricao"), QStringLiteral("CONVENCIONAL"));
    EXPECT_EQ(texto("SeccRef_Codigo"), QStringLiteral("0004"));
    EXPECT_EQ(texto("HoraSaida"), QStringLiteral("08:00"));
    ds->FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("VOLTA"));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Horario_Id")).IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("TipoVeiculo_Id")).IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("SeccRef_Id")).IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("HoraSaida")).IsNull());
    ds->FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("IDA"));
    ds->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("EXTRA"));
    EXPECT_FALSE(form->edtHoraSaida->ReadOnly());
    ds->FieldByName(QStringLiteral("HoraSaida")).setText(QStringLiteral("08:30"));
    ds->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("NORMAL"));
    EXPECT_EQ(texto("HoraSaida"), QStringLiteral("08:00"));
    EXPECT_TRUE(form->edtHoraSaida->ReadOnly());
    ds->Post();
    const int id = ds->FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_EQ(Tempos(id), QStringLiteral("1:-60+0|3:0+0|4:60+0"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', Situacao, Obs) FROM ViagemSituacao WHERE Viagem_Id = :V"),
                    {{"V", id}}),
              QStringLiteral("Normal|Sistema"));
    EXPECT_EQ(texto("Situacao"), QStringLiteral("Normal"));

    // A failure at the last copy, the first situation, leaves neither the trip nor its stops.
    Exec(QStringLiteral("CREATE TRIGGER ZZ_FalhaSituacaoViagem BEFORE INSERT ON ViagemSituacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'"));
    const auto semGatilho = qScopeGuard([] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS ZZ_FalhaSituacaoViagem")); });
    ds = Nova(form, "11/06/2030");
    EXPECT_TRUE(Erro([&] { ds->Post(); }));
    ds->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemSituacao")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemItem")), 3);
}

// A parcel line sells no tickets, has no seat map nor intermediate trips, and its seat map is
// read only.
TEST_F(CadViagem, LinhaEncomenda)
{
    Exec(QStringLiteral("UPDATE Linha SET Tipo = 'Encomenda'"));
    Exec(QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ MAPA')"));
    Exec(QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = 1, Intermediario = 1"));
    TFCadViagem* form = ExibirCadViagem();
    TKyZDataSet* ds = Nova(form);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("VendaPassagem")).AsInteger(), 0);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("VizoPoltrona_Id")).IsNull());
    EXPECT_TRUE(form->edtVizoPoltrona_Id->ReadOnly());
    EXPECT_TRUE(form->cbxVendaPassagem->ReadOnly());
    ds->Cancel();
    Exec(QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"));
    ds = Nova(form);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("VizoPoltrona_Id")).AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Intermediaria")).AsInteger(), 1);
    EXPECT_FALSE(form->edtVizoPoltrona_Id->ReadOnly());
    ds->Cancel();
}

// On a confirmed trip the vehicle type asks for the password; a refusal keeps it silently, and a
// type the line does not run is refused.
TEST_F(CadViagem, TipoVeiculoComSenha)
{
    const int v = Viagem(horario, QStringLiteral("'2030-06-10'"));
    TFCadViagem* form = Abrir(v);
    form->dsMestre->Edit();
    EXPECT_EQ(Erro([&] { form->dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QStringLiteral("2")); }),
              QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 2"));
    form->dsMestre->Cancel();
    Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1"));
    kyforms::LiberarForms();
    form = Abrir(v);
    EXPECT_TRUE(form->edtLinha_Codigo->ReadOnly());
    EXPECT_TRUE(form->edtDataSaida->ReadOnly());
    form->dsMestre->Edit();
    QString subtitulo;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(d, nullptr);
        subtitulo = d->pagMestre->subtitle();
        d->setModalResult(mrCancel);
        kyforms::Processar();
        closeIfOpen(*d);
    });
    EXPECT_EQ(Erro([&] { form->dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QString()); }),
              QStringLiteral("(abort)"));
    EXPECT_EQ(subtitulo, QStringLiteral("Senha requerida para alterar o tipo de veículo."));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id")).AsInteger(), 1);
    form->dsMestre->Cancel();
}

// A confirmed trip stays; a trip with a vehicle-in-transit entry, or whose stop another row still
// names, keeps everything; otherwise the trip goes with its stops, situations, restrictions and
// beds in one transaction.
TEST_F(CadViagem, Exclusao)
{
    TFCadViagem* form = ComParadas({{1, -60, 0}, {3, 0, 0}, {4, 60, 0}}, true);
    const int v = form->ViagemAtual();
    Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, 'Normal',"
                        " CURRENT_DATE)"),
         {{"V", v}});
    Exec(QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id) VALUES (:V)"), {{"V", v}});
    Exec(QStringLiteral("INSERT INTO ViagemCamaMotorista (Viagem_Id, Poltrona) VALUES (:V, 1)"), {{"V", v}});
    Exec(QStringLiteral("INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id, Desembarque_Id)"
                        " VALUES (:C, 1, 2)"),
         {{"C", UltimoId()}});
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), QStringLiteral("Este registro já foi confirmado."));
    Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 0"));
    form->dsMestre->RefreshRecord();
    const auto tudo = [v] {
        return Lista(QStringLiteral("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM Viagem WHERE Id = :V),"
                                    " (SELECT COUNT(*) FROM ViagemItem WHERE Viagem_Id = :V),"
                                    " (SELECT COUNT(*) FROM ViagemSituacao WHERE Viagem_Id = :V),"
                                    " (SELECT COUNT(*) FROM ViagemRestricao WHERE Viagem_Id = :V),"
                                    " (SELECT COUNT(*) FROM ViagemCamaMotoristaTrecho))"),
                     {{"V", v}});
    };
    // A vehicle-in-transit entry at MEIO keeps the trip whole; the key refuses a bare delete too.
    Exec(QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, Importado) SELECT Id, 1 FROM ViagemItem"
                        " WHERE Viagem_Id = :V AND ComplementoRota_Id = 3"),
         {{"V", v}});
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }),
              QStringLiteral("Existe digitação de carro em trânsito no seccionamento 0004."));
    EXPECT_EQ(tudo(), QStringLiteral("1/3/1/1/1"));
    EXPECT_TRUE(Erro([&] { Exec(QStringLiteral("DELETE FROM ViagemItem WHERE Viagem_Id = :V"), {{"V", v}}); }));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CarroTransito")), 1);
    Exec(QStringLiteral("DELETE FROM CarroTransito"));
    // A row of another subsystem still naming one of its stops.
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ZZReferenciaParada (ViagemItem_Id INT NOT NULL,"
                        " FOREIGN KEY (ViagemItem_Id) REFERENCES ViagemItem (Id)) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO ZZReferenciaParada SELECT MAX(Id) FROM ViagemItem WHERE Viagem_Id = :V"),
         {{"V", v}});
    EXPECT_TRUE(Erro([&] { form->dsMestre->Delete(); }));
    EXPECT_EQ(tudo(), QStringLiteral("1/3/1/1/1"));
    Exec(QStringLiteral("DROP TABLE ZZReferenciaParada"));
    form->dsMestre->Delete();
    EXPECT_EQ(tudo(), QStringLiteral("0/0/0/0/0"));
}

// "Confirmar" confirms the current trip through the engine's checks and shows it confirmed.
TEST_F(CadViagem, Confirmar)
{
    TFCadViagem* form = ComParadas({{1, -60, 10}, {3, -50, 0}, {4, 60, 0}});
    EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }),
              QStringLiteral("Os tempos da viagem estão incorretos para o seccionamento 0004."));
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = 0 WHERE ComplementoRota_Id = 3"));
    form->mniConfirmarClick();
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 1);
    EXPECT_TRUE(form->cbxTipo->ReadOnly());
}

// Each arrival must come after the previous departure: arriving at it exactly is refused with the
// stop's code, a minute later passes; an inactive stop counts.
TEST_F(CadViagem, VerificarTempo)
{
    TFCadViagem* form = ComParadas({{1, 60, 10}, {3, 70, 0}});
    Exec(QStringLiteral("UPDATE ViagemItem SET Ativa = 0"));
    EXPECT_EQ(Erro([&] { TFCadViagem::ClassVerificarTempo(form->ViagemAtual()); }),
              QStringLiteral("Os tempos da viagem estão incorretos para o seccionamento 0004."));
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = 71 WHERE ComplementoRota_Id = 3"));
    EXPECT_FALSE(Erro([&] { TFCadViagem::ClassVerificarTempo(form->ViagemAtual()); }));
}

// Up from the second stop takes the first two, down from it the last three; without the right a
// confirmed trip's stops all stay, and so do they all when one to go has a vehicle-in-transit entry
// (imported or typed: it keeps its stop).
TEST_F(CadViagem, ExcluirParadas)
{
    struct Caso {
        int modo;
        bool confirmada, direito;
        const char* ficam;
        int transito = 0; // the route point of the stop with an entry
        const char* erro = nullptr;
    };
    for (const Caso& c :
         {Caso{0, false, false, "1,3,4"}, Caso{1, false, false, "3,4"}, Caso{2, false, false, "1"},
          Caso{2, true, false, "1,2,3,4", 0, "Este registro já foi confirmado."}, Caso{2, true, true, "1"},
          Caso{2, true, true, "1,2,3,4", 4, "Existe digitação de carro em trânsito no seccionamento 0002."},
          Caso{0, false, false, "1,2,3,4", 2, "Existe digitação de carro em trânsito no seccionamento 0003."}}) {
        kyforms::Direito("actPodeExcluirViagemItem", c.direito);
        TFCadViagem* form = ComParadas({{1, -60, 0}, {2, -50, 0}, {3, 0, 0}, {4, 60, 0}}, c.confirmada);
        const int v = form->ViagemAtual();
        if (c.transito)
            Exec(QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, Importado) SELECT Id, :I FROM ViagemItem"
                                " WHERE Viagem_Id = :V AND ComplementoRota_Id = :C"),
                 {{"I", c.modo == 0 ? 1 : 0}, {"V", v}, {"C", c.transito}});
        form->dsItem->setRecNo(2);
        if (c.erro)
            EXPECT_EQ(Erro([&] { form->ExcluirItens(c.modo); }), QString::fromUtf8(c.erro));
        else
            form->ExcluirItens(c.modo);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CarroTransito")), c.transito ? 1 : 0);
        Exec(QStringLiteral("DELETE FROM CarroTransito"));
        EXPECT_EQ(Lista(QStringLiteral("SELECT GROUP_CONCAT(ComplementoRota_Id ORDER BY ComplementoRota_Id)"
                                       " FROM ViagemItem WHERE Viagem_Id = :V"),
                        {{"V", v}}),
                  QLatin1String(c.ficam))
            << c.modo;
        EXPECT_EQ(form->dsItem->Tag, 0);
        EXPECT_EQ(form->dsItem->RecordCount(), QString::fromLatin1(c.ficam).split(u',').size());
        kyforms::LiberarForms();
    }
}

// "Data e hora" shows each stop in its own local time: the destination's locality runs an hour
// behind.
TEST_F(CadViagem, DataEHoraComFuso)
{
    TFCadViagem* form = ComParadas({{1, -60, 0}, {3, 0, 10}, {4, 60, 0}});
    QStringList linhas;
    whenModal([&](QWidget* w) {
        auto* grade = w->findChild<TKyDBGrid*>();
        ASSERT_NE(grade, nullptr);
        DataSet* d = grade->DataSource()->DataSet();
        for (d->First(); !d->Eof(); d->Next()) {
            QStringList l;
            for (const char* c : {"Codigo", "TempoTotal", "FusoChegada", "Chegada", "Parada", "Saida"})
                l << d->FieldByName(QLatin1String(c)).DisplayText();
            linhas << l.join(u'/');
        }
        EXPECT_EQ(w->size(), QSize(670, 520));
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->navItemDataHoraClick();
    ASSERT_EQ(linhas.size(), 3);
    // The trip leaves the reference (MEIO) at 08:00 after its 10 minutes there.
    EXPECT_EQ(linhas, QStringList({QStringLiteral("0001/-01:00/+00:00/10/06  06:50/00:00/10/06  06:50"),
                                   QStringLiteral("0004/00:00/+00:00/10/06  07:50/00:10/10/06  08:00"),
                                   QStringLiteral("0002/01:00/-01:00/10/06  07:50/00:00/10/06  07:50")}));
}

// The chooser adds and removes stops and computes the times again; an added stop without km and
// times refuses the whole choice.
TEST_F(CadViagem, EscolhaDeParadas)
{
    TFCadViagem* form = ComParadas({{1, -5, 0}, {3, 7, 0}});
    const int v = form->ViagemAtual();
    auto escolha = [&] {
        auto dlg = std::unique_ptr<TFViagemItemDlg>(CreateForm<TFViagemItemDlg>());
        dlg->FFormViagem = form;
        dlg->Preparar();
        return dlg;
    };
    const auto fechar = [](TFViagemItemDlg& dlg) {
        dlg.setModalResult(mrOk);
        bool pode = true;
        return Erro([&] { dlg.FormCloseQuery(pode); });
    };
    {
        auto dlg = escolha();
        EXPECT_EQ(dlg->CDS1->RecordCount(), 1);
        ASSERT_TRUE(dlg->CDS2->Locate(QStringLiteral("ComplementoRota_Id"), Variant(1)));
        dlg->btnParaLista1Click();
        ASSERT_TRUE(dlg->CDS1->Locate(QStringLiteral("ComplementoRota_Id"), Variant(4)));
        dlg->btnParaLista2Click();
        const auto erro = fechar(*dlg);
        EXPECT_FALSE(erro) << erro.value_or(QString()).toStdString();
    }
    EXPECT_EQ(Tempos(v), QStringLiteral("3:0+0|4:60+0"));
    EXPECT_EQ(form->dsItem->RecordCount(), 2);
    EXPECT_EQ(form->dsItem->Tag, 0);

    Exec(QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) VALUES (:H, 2)"), {{"H", horario}});
    Exec(QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) VALUES (:I, :V)"),
         {{"I", UltimoId()}, {"V", Vigencia()}});
    Exec(QStringLiteral("DELETE FROM LinhaKmTempo WHERE ComplementoRota_Id = 2"));
    {
        auto dlg = escolha();
        dlg->btnTodosParaLista2Click();
        EXPECT_TRUE(fechar(*dlg));
    }
    EXPECT_EQ(Tempos(v), QStringLiteral("3:0+0|4:60+0"));
    EXPECT_EQ(form->dsItem->RecordCount(), 2);
}

// The detail shows the stop's options; the conductor box only on an intermediate trip; OK posts.
TEST_F(CadViagem, DetalheDaParada)
{
    TFCadViagem* form = ComParadas({{1, -60, 0}, {3, 0, 0}});
    form->dsItem->Edit();
    auto dlg = std::unique_ptr<TFViagemItemDetalheDlg>(CreateForm<TFViagemItemDetalheDlg>());
    dlg->Ligar(form);
    EXPECT_TRUE(dlg->windowTitle().endsWith(QStringLiteral(" :: Alteração")));
    EXPECT_FALSE(dlg->chkTrocaCobrador->isEnabled());
    EXPECT_TRUE(dlg->chkAtiva->isChecked());
    form->dsItem->FieldByName(QStringLiteral("PortaoEmbarque")).setText(QStringLiteral("7"));
    dlg->setModalResult(mrOk);
    bool pode = true;
    dlg->FormCloseQuery(pode);
    EXPECT_EQ(Texto(QStringLiteral("SELECT PortaoEmbarque FROM ViagemItem WHERE ComplementoRota_Id = 1")),
              QStringLiteral("7"));
}

class TempoViagem : public CadViagem {
protected:
    // Four stops, the reference (MEIO) the third.
    std::unique_ptr<TFTempoViagemDlg> Abrir()
    {
        form = ComParadas({{1, -60, 0}, {2, -50, 0}, {3, 0, 5}, {4, 60, 0}});
        auto dlg = std::unique_ptr<TFTempoViagemDlg>(CreateForm<TFTempoViagemDlg>());
        dlg->Carregar(form);
        return dlg;
    }
    static void Digitar(TFTempoViagemDlg& dlg, int ordem, const char* campo, const char* texto)
    {
        ASSERT_TRUE(dlg.cdsTempo->Locate(QStringLiteral("Ordem"), Variant(ordem)));
        dlg.cdsTempo->Edit();
        dlg.cdsTempo->FieldByName(campo).setText(QLatin1String(texto));
        dlg.cdsTempo->Post();
    }
    static QString Totais(TFTempoViagemDlg& dlg)
    {
        QStringList r;
        for (dlg.cdsTempo->First(); !dlg.cdsTempo->Eof(); dlg.cdsTempo->Next())
            r << dlg.cdsTempo->FieldByName("TempoTotal").AsString();
        return r.join(u',');
    }
    static std::optional<QString> Ok(TFTempoViagemDlg& dlg)
    {
        dlg.setModalResult(mrOk);
        bool pode = true;
        return Erro([&] { dlg.FormCloseQuery(pode); });
    }
    TFCadViagem* form = nullptr;
};

// The carrying cases: beyond the reference the later stops move; before it the stop and the ones
// before it move so its departure stays; a leg typed sets the total.
TEST_F(TempoViagem, Propagacao)
{
    struct Caso {
        int ordem;
        const char* campo;
        const char* texto;
        const char* totais;
    };
    for (const Caso& c :
         {Caso{3, "TempoParada", "0:15", "-60,-50,0,70"}, Caso{2, "TempoParada", "0:05", "-65,-55,0,60"},
          Caso{2, "TempoTotal", "-0:45", "-65,-50,0,60"}, Caso{4, "TempoTrecho", "0:45", "-60,-50,0,45"}}) {
        auto dlg = Abrir();
        Digitar(*dlg, c.ordem, c.campo, c.texto);
        EXPECT_EQ(Totais(*dlg), QLatin1String(c.totais)) << c.campo << " " << c.ordem;
        dlg.reset();
        kyforms::LiberarForms();
    }
}

// A total other than 0 at the reference, or of the wrong sign, is refused; 0 beyond it passes the
// row check; a text that is no duration is refused.
TEST_F(TempoViagem, VerificacaoDaLinha)
{
    auto dlg = Abrir();
    const QString msg = QStringLiteral("O tempo total deve ser ZERO no seccionamento de referência,\r"
                                       "negativo nos anteriores e positivo nos demais.");
    for (const auto& [ordem, texto] : {std::pair{3, "0:01"}, std::pair{2, "0:10"}, std::pair{4, "-0:10"}}) {
        EXPECT_EQ(Erro([&] { Digitar(*dlg, ordem, "TempoTotal", texto); }), msg) << ordem;
        dlg->cdsTempo->Cancel();
    }
    EXPECT_FALSE(Erro([&] { Digitar(*dlg, 4, "TempoTotal", "0:00"); }));
    dlg->cdsTempo->Edit();
    EXPECT_EQ(Erro([&] { dlg->cdsTempo->FieldByName("TempoParada").setText(QStringLiteral("xx")); }),
              QStringLiteral("'xx' não é um tempo válido."));
    dlg->cdsTempo->Cancel();
    EXPECT_EQ(Ok(*dlg), QStringLiteral("Os tempos da viagem estão incorretos para o seccionamento 0002."));
}

// OK without changes writes nothing; with one, only the changed stops, audited.
TEST_F(TempoViagem, GravaSoAlterados)
{
    auto dlg = Abrir();
    const int v = form->ViagemAtual();
    const auto auditoria = [] {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'ViagemItem'"));
    };
    EXPECT_FALSE(Ok(*dlg));
    EXPECT_EQ(auditoria(), 0);
    dlg.reset();
    kyforms::LiberarForms();
    dlg = Abrir();
    Digitar(*dlg, 4, "TempoTotal", "1:10");
    EXPECT_FALSE(Ok(*dlg));
    EXPECT_EQ(Tempos(form->ViagemAtual()), QStringLiteral("1:-60+0|2:-50+0|3:0+5|4:70+0"));
    EXPECT_EQ(auditoria(), 1);
    EXPECT_EQ(form->dsItem->Tag, 0);
    (void)v;
}

} // namespace
} // namespace viagens
