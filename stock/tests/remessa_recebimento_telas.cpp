// The receipt screens of agent and collector shipments offscreen: which shipments each lists
// (the agent's own, the agency's returns, the collector batches with their trips), the receiving
// agent preset to the user and locked for a restricted user, and a collector shipment without a
// collector held on its list when the user declines to name him.

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uRemessaEstoqueAgenteRec.h"
#include "uRemessaEstoqueCobRec.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// At the agency 0002: shipment 1 from the agency to agent UM, 2 from UM to DOIS, 3 a return of
// DOIS, 4 to UM reversed; collector batches from the head office to 0002: 5 without a collector
// on two trips, 6 without items. The user 1 is agent UM.
class TelaRecebimento : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("UPDATE Pessoa SET eFuncionario = 1 WHERE Id IN (31, 32)"),
            QStringLiteral("UPDATE Usuarios SET Pessoa_Id_Funcionario = 31 WHERE IdUser = 1"),
            QStringLiteral("INSERT INTO RemessaEstoqueAgente (Id, Tipo, Seccionamento_Id, Pessoa_Id_AgenteOrigem,"
                           " Pessoa_Id_AgenteDestino, DataRemessa, HoraRemessa, Confirmada) VALUES"
                           " (1, 'Remessa', 2, NULL, 31, '2030-02-01', '09:00:00', 1),"
                           " (2, 'Transferência', 2, 31, 32, '2030-02-01', '09:10:00', 1),"
                           " (3, 'Devolução', 2, 32, NULL, '2030-02-01', '09:20:00', 1),"
                           " (4, 'Remessa', 2, NULL, 31, '2030-02-01', '09:30:00', 1)"),
            QStringLiteral("INSERT INTO EstornoRemessaEstoqueAgente (RemessaEstoqueAgente_Id, Usuario_Id, DataEstorno,"
                           " HoraEstorno, Obs) VALUES (4, 1, '2030-02-02', '10:00:00', 'ERRO')"),
            QStringLiteral("INSERT INTO RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id, Produto_Id, NumeroInicial,"
                           " NumeroFinal) VALUES (1, 1, 201, 250), (2, 1, 1, 50), (3, 1, 101, 150), (4, 1, 251, 260)"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id)"
                           " VALUES (1, '00700', 10, 1, 2)"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '07:00')"),
            QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, Confirmado) VALUES"
                           " (1, 1, '2030-02-03', '07:00', 1), (2, 1, '2030-02-02', '07:00', 1)"),
            QStringLiteral("INSERT INTO RemessaEstoqueCob (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                           " DataRemessa, HoraRemessa, Confirmada) VALUES (5, 1, 2, '2030-02-01', '08:00:00', 1),"
                           " (6, 1, 2, '2030-02-01', '08:30:00', 1)"),
            QStringLiteral(
                "INSERT INTO RemessaEstoqueCobViagem (RemessaEstoqueCob_Id, Viagem_Id) VALUES (5, 1), (5, 2)"),
            QStringLiteral("INSERT INTO RemessaEstoqueCobItem (RemessaEstoqueCob_Id, Produto_Id, NumeroInicial,"
                           " NumeroFinal) VALUES (5, 1, 301, 350)"),
        });
        kyforms::Direito("actNaoRestringirUsuario", true);
    }

    // Moves the receipt screen to its list at the agency 0002.
    static std::optional<QString> Listar(TFBaseRemessaEstoqueRec* f)
    {
        f->edtSeccDestino_Codigo->setText(QStringLiteral("0002"));
        f->edtSeccDestino_Codigo->setValidated(false);
        return Erro([f] { f->Assistente->setActivePage(f->pagRemessa); });
    }
};

// The agent's screen lists what is addressed to the agent typed (the user by default), the
// agency's screen only the returns; a reversed shipment is in neither.
TEST_F(TelaRecebimento, CadaTelaListaOQueLheCabe)
{
    TFRemessaEstoqueAgenteRec* a = ExibirRemessaEstoqueAgenteRec();
    EXPECT_EQ(a->edtAgenteDestino_Nome->Text(), QStringLiteral("UM"));
    ASSERT_EQ(Listar(a), std::nullopt);
    EXPECT_EQ(Linhas(*a->QRemessa, {"Id", "AgenteOrigem"}), QStringLiteral("1/"));
    a->Assistente->setActivePage(a->pagMestre);
    a->edtAgenteDestino_Codigo->setText(QStringLiteral("000032"));
    a->edtAgenteDestino_Codigo->setValidated(false);
    ASSERT_EQ(Listar(a), std::nullopt);
    EXPECT_EQ(Linhas(*a->QRemessa, {"Id", "AgenteOrigem"}), QStringLiteral("2/UM"));
    a->Assistente->setActivePage(a->pagItem);
    EXPECT_EQ(Linhas(*a->cdsItem, {"NumeroInicial", "NumeroFinal"}), QStringLiteral("1/50"));
    EXPECT_FALSE(a->cdsItem->FieldByName("DataValidade").Visible());
    a->Assistente->setActivePage(a->pagMestre);
    a->edtAgenteDestino_Codigo->setText(QStringLiteral("999"));
    a->edtAgenteDestino_Codigo->setValidated(false);
    EXPECT_EQ(Listar(a), QStringLiteral("Funcionário não cadastrado ou indisponível: 999"));

    TFRemessaEstoqueAgenteAgenciaRec* g = ExibirRemessaEstoqueAgenteAgenciaRec();
    ASSERT_EQ(Listar(g), std::nullopt);
    EXPECT_EQ(Linhas(*g->QRemessa, {"Id", "AgenteOrigem"}), QStringLiteral("3/DOIS"));
}

// A user kept to himself receives only as his own employee, and without one cannot go on.
TEST_F(TelaRecebimento, AgenteRestrito)
{
    kyforms::Direito("actNaoRestringirUsuario", false);
    TFRemessaEstoqueAgenteRec* a = ExibirRemessaEstoqueAgenteRec();
    EXPECT_TRUE(a->edtAgenteDestino_Codigo->ReadOnly());
    EXPECT_FALSE(a->edtAgenteDestino_Codigo->ButtonVisible());
    a->close();
    kyforms::LiberarForms();
    Exec(QStringLiteral("UPDATE Usuarios SET Pessoa_Id_Funcionario = NULL"));
    a = ExibirRemessaEstoqueAgenteRec();
    EXPECT_EQ(a->edtAgenteDestino_Codigo->Text(), QString());
    EXPECT_EQ(Listar(a), QStringLiteral("O campo 'Agente de destino' não pode ficar em branco."));
}

// The collector batches with items are listed with their trips; declining to name the missing
// collector keeps the list and writes nothing.
TEST_F(TelaRecebimento, CobradorComViagens)
{
    TFRemessaEstoqueCobRec* f = ExibirRemessaEstoqueCobRec();
    ASSERT_EQ(Listar(f), std::nullopt);
    EXPECT_EQ(Linhas(*f->QRemessa, {"Id", "SeccOrigem", "Cobrador"}), QStringLiteral("5/0001 - MATRIZ/"));
    ASSERT_TRUE(f->QViagem);
    EXPECT_EQ(Linhas(*f->QViagem, {"Linha_Codigo", "DataSaida"}), QStringLiteral("00700/02/02/2030|00700/03/02/2030"));
    {
        kyforms::Mensagens m(mrNo);
        EXPECT_EQ(Erro([f] { f->Assistente->setActivePage(f->pagItem); }), QStringLiteral("(abort)"));
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("É obrigatório informar o cobrador para receber esta remessa.\r"
                                                       "Deseja informar o cobrador agora?")});
    }
    EXPECT_EQ(f->Assistente->activePage(), f->pagRemessa);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueCob WHERE Pessoa_Id_Cobrador IS NOT NULL")), 0);

    // Named meanwhile: the items come at once.
    Exec(QStringLiteral("UPDATE RemessaEstoqueCob SET Pessoa_Id_Cobrador = 32"));
    f->AtualizarRemessas();
    EXPECT_EQ(Linhas(*f->QRemessa, {"Cobrador"}), QStringLiteral("000032 - DOIS"));
    f->Assistente->setActivePage(f->pagItem);
    EXPECT_EQ(Linhas(*f->cdsItem, {"NumeroInicial", "NumeroFinal"}), QStringLiteral("301/350"));
}

} // namespace
} // namespace estoqueTeste
