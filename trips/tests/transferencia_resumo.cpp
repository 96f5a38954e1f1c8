// The trip summary: its six queries on a fixture trip (cancelled assignments left out, the seat
// count of a vehicle's map, the drivers in stretch order), the amenity marks, and the form opened
// through the lookups' registered opener, with its conductors' page only for an intermediate trip.

#include "uConsHorarioAlvos.h"
#include "uResumoViagem.h"

#include "KyStdCtrls.h"
#include "KyZQuery.h"

#include "transferencia_apoio.h"

#include <QApplication>

namespace transferencia {
namespace {

// Checks the trip summary against rows written to the test database. SetUp extends a trip of the
// base fixture with a prefix, vehicles, drivers, conductors and a stretch with its own number, and
// the tests read that trip back through AbrirResumoViagem or through the form. The expected texts
// are tied to those rows, so a changed insert changes them too. The ids found in SetUp are shared
// through viagem and item, and Linhas flattens a query into one string for comparison.
class Resumo : public TransferenciaTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the statements below build on rows they do not
        // create, such as Linha 1 and the trip in viagemDestino[1].
        TransferenciaTeste::SetUp();
        viagem = viagemDestino[1];
        // Contar returns the number selected, here an item's id and not a count. Judging by the
        // places the queries give back, 1 is ORIGEM, 2 GARAGEM, 3 MEIO and 4 DESTINO; item[0]
        // stays unused so that the index equals ComplementoRota_Id.
        for (int c = 1; c <= 4; ++c)
            item[c] =
                Contar(QStringLiteral("SELECT Id FROM ViagemItem WHERE Viagem_Id = :V AND ComplementoRota_Id = :C"),
                       {{"V", viagem}, {"C", c}});
        // The values are chosen to tell sources apart: PrefixoANTT starts empty so that P-100 is
        // shown first, Nome and NomeUsual differ so that "0011 - JOAO" must come from the usual
        // name, and the two vehicles use different seat maps, which give 44 and 40 seats.
        for (const char* sql :
             {"INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ZZ AGENCIA')",
              "UPDATE Linha SET PoderConcedente_Id = 1",
              "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 1)",
              "INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT)"
              " VALUES (1, 1, 'P-100', '')",
              "INSERT INTO LinhaVia (Linha_Id, Seccionamento_Id) VALUES (1, 4), (1, 3)",
              "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (11, 'Fisica', 'ZZ JOAO', 'JOAO'),"
              " (12, 'Fisica', 'ZZ PEDRO', 'PEDRO'), (13, 'Fisica', 'ZZ ANA', 'ANA')",
              "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (11, '0011'), (12, '0012'), (13, '0013')",
              "INSERT INTO Veiculo (Id, Codigo, Placa, AnoChassi, Pessoa_Id_Empresa, VizoPoltrona_Id,"
              " ArCondicionado, Frigobar, Sanitario, Som, Video) VALUES"
              " (1, 101, 'AAA-0101', 2020, 1, 1, 1, 0, 1, 0, 1), (2, 102, 'AAA-0102', 2021, 1, 2, 0, 0, 0, 0, 0)"})
            Exec(QString::fromUtf8(sql));
        // These numbers belong to the whole trip; 70002, inserted further down, belongs to the
        // stretch from MEIO to DESTINO, so the two sources cannot be mistaken for each other.
        Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 70001, VizoEletronico = 80001 WHERE Id = :V"),
             {{"V", viagem}});
        // Coach 101 from ORIGEM, 102 from MEIO, and a cancelled one from GARAGEM.
        Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:A, 2), (:B, 1), (:C, 1)"),
             {{"A", item[3]}, {"B", item[1]}, {"C", item[2]}});
        // MAX(Id) picks the last tuple inserted above, the one at GARAGEM, so the order of the
        // tuples decides what is cancelled. Coach 101 still counts at ORIGEM, because the
        // cancellation goes by assignment and not by vehicle.
        Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id) SELECT MAX(Id) FROM ViagemVeiculo"));
        // The later stretch is inserted first, so the expected order, ORIGEM before MEIO, cannot
        // come from the order of insertion.
        Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino,"
                            " Pessoa_Id_Motorista, Tipo, Situacao) VALUES (:M, :D, 12, 'Ponte', 'Dirigindo'),"
                            " (:O, :M, 11, 'Dupla', 'Dirigindo'), (:O, :D, 13, 'Ponte', 'Viajando')"),
             {{"O", item[1]}, {"M", item[3]}, {"D", item[4]}});
        // Cancels the third tuple, driver 13 over the whole route; ANA must then be missing from
        // the drivers.
        Exec(QStringLiteral("INSERT INTO ViagemMotoristaCancel (ViagemMotorista_Id, DataCancel, HoraCancel)"
                            " SELECT MAX(Id), CURRENT_DATE, CURRENT_TIME FROM ViagemMotorista"));
        Exec(QStringLiteral("INSERT INTO ViagemCobrador (ViagemItem_Id, Pessoa_Id_Cobrador) VALUES (:G, 13), (:O, 12)"),
             {{"G", item[2]}, {"O", item[1]}});
        // The last tuple here is conductor 12 at ORIGEM, which leaves 13 at GARAGEM as the single
        // row expected.
        Exec(QStringLiteral("INSERT INTO ViagemCobradorCancel (ViagemCobrador_Id, DataCancel, HoraCancel)"
                            " SELECT MAX(Id), CURRENT_DATE, CURRENT_TIME FROM ViagemCobrador"));
        Exec(QStringLiteral("INSERT INTO ViagemVizo (ViagemItem_Id_Origem, ViagemItem_Id_Destino, VizoViagem)"
                            " VALUES (:M, :D, 70002)"),
             {{"M", item[3]}, {"D", item[4]}});
    }

    // Every row of the query as its display texts joined by "/", rows by " | ".
    QString Linhas(TConsultaResumo c)
    {
        // Comparing display texts checks the fields' formatting and the column order along with
        // the values. A query without rows gives an empty string, which the end of SeisConsultas
        // relies on.
        auto q = AbrirResumoViagem(C(), c, viagem);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList campos;
            for (int i = 0; i < q->FieldCount(); ++i)
                campos << q->FieldAt(i).DisplayText();
            r << campos.join(u'/');
        }
        return r.join(QStringLiteral(" | "));
    }

    int viagem = 0;
    int item[5] = {};
};

// The main query is read by field name, with Descricao compared apart against the database
// function; the other five go through Linhas. The prefix changes stay at the end, because deleting
// PrefixoLinha leaves the main query without a row.
TEST_F(Resumo, SeisConsultas)
{
    {
        auto q = AbrirResumoViagem(C(), TConsultaResumo::Viagem, viagem);
        QStringList campos;
        for (const char* c : {"Linha", "Sentido", "Empresa", "PoderConcedente", "TipoVeiculo", "Prefixo", "SeccRef",
                              "Tipo", "DataSaida", "HoraSaida", "VizoViagem", "VizoEletronico", "Intermediaria"})
            campos << q->FieldByName(c).DisplayText();
        EXPECT_EQ(campos.join(u'|'), QStringLiteral("00100 - ORIGEM x DESTINO|Ida|VIACAO|ZZ AGENCIA|CONVENCIONAL|P-100|"
                                                    "0001 - ORIGEM|Normal|")
                                         + Dia(1) + QStringLiteral("|10:00|70001|80001|Não"));
        EXPECT_EQ(q->FieldByName("Descricao").AsString(),
                  Texto(QStringLiteral("SELECT Func_ViagemDescricao(:V)"), {{"V", viagem}}));
        EXPECT_EQ(q->FieldByName("SeccRef").DisplayLabel(), QStringLiteral("Seccionamento de referência"));
    }
    EXPECT_EQ(Linhas(TConsultaResumo::Via), QStringLiteral("0004/MEIO | 0003/GARAGEM"));
    // After plate and year come the seat count and the five amenity flags in the order of the
    // insert: 101 gives 44, then 1/0/1/0/1.
    EXPECT_EQ(Linhas(TConsultaResumo::Veiculo),
              QStringLiteral("ORIGEM/101/AAA-0101/2020/44/1/0/1/0/1 | MEIO/102/AAA-0102/2021/40/0/0/0/0/0"));
    EXPECT_EQ(Linhas(TConsultaResumo::Motorista),
              QStringLiteral("ORIGEM/MEIO/0011 - JOAO/Dupla/Dirigindo | MEIO/DESTINO/0012 - PEDRO/Ponte/Dirigindo"));
    EXPECT_EQ(Linhas(TConsultaResumo::Cobrador), QStringLiteral("GARAGEM/0013 - ANA"));
    EXPECT_EQ(Linhas(TConsultaResumo::VizoViagem), QStringLiteral("MEIO/DESTINO/70002"));

    auto q = AbrirResumoViagem(C(), TConsultaResumo::Veiculo, viagem);
    EXPECT_EQ(q->FieldByName("Seccionamento").DisplayLabel(), QStringLiteral("Seccionamento origem"));
    EXPECT_EQ(q->FieldByName("Veiculo_Sanitario").DisplayLabel(), QStringLiteral("Sanitário"));
    EXPECT_EQ(q->FieldByName("Veiculo_Sanitario").DisplayWidth(), 3);

    // The regulator's prefix goes before the line's own; a trip without one of the joined rows
    // shows an empty main page.
    Exec(QStringLiteral("UPDATE PrefixoLinha SET PrefixoANTT = 'ANTT-9'"));
    // The query is opened again to see the update; with both prefixes filled in, ANTT-9 wins over
    // P-100.
    EXPECT_EQ(AbrirResumoViagem(C(), TConsultaResumo::Viagem, viagem)->FieldByName("Prefixo").AsString(),
              QStringLiteral("ANTT-9"));
    Exec(QStringLiteral("DELETE FROM PrefixoLinha"));
    EXPECT_EQ(Linhas(TConsultaResumo::Viagem), QString());
}

TEST_F(Resumo, MarcasDeComodidade)
{
    // The flag is read as a number: 1 and 5 give the same green, 0 gives red, and null gives no
    // colour at all, so an unknown amenity is not shown as a missing one.
    EXPECT_EQ(CorComodidade(Variant(1)), QColor(0, 255, 0));
    EXPECT_EQ(CorComodidade(Variant(5)), QColor(0, 255, 0));
    EXPECT_EQ(CorComodidade(Variant(0)), QColor(Qt::red));
    EXPECT_EQ(CorComodidade(Variant::null()), std::nullopt);
    EXPECT_TRUE(ColunaComodidade(QStringLiteral("Veiculo_Video")));
    EXPECT_FALSE(ColunaComodidade(QStringLiteral("Veiculo_Poltronas")));
}

// The lookups' "Resumo da viagem" opens the summary modally, loaded for the trip; the conductors'
// page is passed over unless the trip is intermediate.
TEST_F(Resumo, AbertoPeloServicoDasConsultas)
{
    RegistrarResumoViagem();
    ASSERT_TRUE(TServico<TAbrirResumoViagem>::Registrado());
    for (const bool intermediaria : {false, true}) {
        SCOPED_TRACE(intermediaria);
        Exec(QStringLiteral("UPDATE Viagem SET Intermediaria = :I WHERE Id = :V"),
             {{"I", int(intermediaria)}, {"V", viagem}});
        QString titulo, linha, intermediariaTexto;
        bool cobradores = false;
        // Starts at -1 so that a callback that never ran cannot pass for a loaded form.
        int veiculos = -1;
        // Has to be set up before Abrir, which does not return until the modal form is closed; the
        // callback closes it at its end and leaves its findings in the locals captured by
        // reference.
        whenModal([&](QWidget* w) {
            auto* f = qobject_cast<TFResumoViagem*>(w);
            ASSERT_NE(f, nullptr);
            titulo = f->windowTitle();
            linha = f->Principal.value(QStringLiteral("Linha"))->Text();
            intermediariaTexto = f->Principal.value(QStringLiteral("Intermediaria"))->Text();
            cobradores = f->pagCobrador->isPageEnabled();
            veiculos = f->Consulta(TConsultaResumo::Veiculo)->RecordCount();
            f->Assistente->setActivePage(f->pagMotorista);
            f->Assistente->selectNextPage();
            // The page must be enabled and also be the one reached by going forward from the
            // drivers' page, so both the state and the navigation are tested.
            cobradores = cobradores && f->Assistente->activePage() == f->pagCobrador;
            f->close();
        });
        TServico<TAbrirResumoViagem>::Obter().Abrir(viagem);
        EXPECT_EQ(titulo, QStringLiteral("Resumo da viagem"));
        EXPECT_EQ(linha, QStringLiteral("00100 - ORIGEM x DESTINO"));
        EXPECT_EQ(intermediariaTexto, intermediaria ? QStringLiteral("Sim") : QStringLiteral("Não"));
        EXPECT_EQ(cobradores, intermediaria);
        EXPECT_EQ(veiculos, 2);
    }
    RemoverResumoViagem();
}

} // namespace
} // namespace transferencia
