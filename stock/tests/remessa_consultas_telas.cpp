// The queries of agent and collector shipments offscreen: insufficient parameters and an unknown
// agent refused before any query, the user's sectors (and what is addressed to him) for a
// restricted user, and "Detalhes" opening the screen of the shipment's kind or refusing it.

#include "KywwDBDateTimePicker.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uConsRemessaEstoqueAgente.h"
#include "uRemessaEstoqueAgente.h"

#include "estoque_apoio.h"

#include <QAction>

namespace estoqueTeste {
namespace {

// Agent shipments 1 (to UM) and 2 (UM to DOIS) at the agency 0002, 3 (a return) at the head
// office, 4 confirmed at 0002; collector batches 5 (head office to 0002) and 6 (0002 to 0003).
class TelaConsultaAgente : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("UPDATE Pessoa SET eFuncionario = 1 WHERE Id IN (31, 32)"),
            QStringLiteral("INSERT INTO RemessaEstoqueAgente (Id, Tipo, Seccionamento_Id, Pessoa_Id_AgenteOrigem,"
                           " Pessoa_Id_AgenteDestino, DataRemessa, HoraRemessa, Confirmada) VALUES"
                           " (1, 'Remessa', 2, NULL, 31, '2030-02-01', '09:00:00', 0),"
                           " (2, 'Transferência', 2, 31, 32, '2030-02-01', '09:10:00', 0),"
                           " (3, 'Devolução', 1, 32, NULL, '2030-02-01', '09:20:00', 0),"
                           " (4, 'Remessa', 2, NULL, 32, '2030-02-01', '09:30:00', 1)"),
            QStringLiteral("INSERT INTO RemessaEstoqueCob (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                           " Pessoa_Id_Cobrador, DataRemessa, HoraRemessa, Confirmada) VALUES"
                           " (5, 1, 2, 32, '2030-02-01', '08:00:00', 0), (6, 2, 3, NULL, '2030-02-01', '08:30:00', 0)"),
        });
        kyforms::Direito("actNaoRestringirUsuario", true);
    }

    template <class T> static std::optional<QString> Consultar(T* f)
    {
        return Erro([f] { f->Assistente->setActivePage(f->pagRemessa); });
    }

    // Without the emission period the query opens on.
    static void SemDatas(TFBaseConsRemessaAgente* f)
    {
        f->edtDataRemessaInicial->setDate(TDateTime());
        f->edtDataRemessaFinal->setDate(TDateTime());
    }

    static void Pendentes(TFBaseConsRemessaAgente* f)
    {
        SemDatas(f);
        f->cbxConfirmada->setItemIndex(f->cbxConfirmada->Items().indexOf(QStringLiteral("Não")));
    }
};

TEST_F(TelaConsultaAgente, ParametrosEResultado)
{
    TFConsRemessaEstoqueAgente* f = ExibirConsRemessaEstoqueAgente();
    EXPECT_EQ(f->edtAgencia_Nome->Text(), QStringLiteral("MATRIZ")) << "the session's section";
    EXPECT_EQ(f->edtDataRemessaInicial->Date(), TDateTime::today()) << "today's shipments";
    SemDatas(f);
    EXPECT_EQ(Consultar(f), QStringLiteral("Parâmetros insuficientes para esta operação."));
    f->edtAgenteOrigem_Codigo->setText(QStringLiteral("999"));
    f->edtAgenteOrigem_Codigo->setValidated(false);
    Pendentes(f);
    EXPECT_EQ(Consultar(f), QStringLiteral("Funcionário não cadastrado ou indisponível: 999"));
    f->edtAgenteOrigem_Codigo->setText(QString());
    f->edtAgencia_Codigo->setText(QString());
    ASSERT_EQ(Consultar(f), std::nullopt);
    EXPECT_EQ(Linhas(*f->QRemessa, {"Id", "Agencia", "AgenteOrigem", "AgenteDestino", "Tipo"}),
              QStringLiteral("1/0002 - AGÊNCIA CENTRO//000031 - UM/Remessa|"
                             "2/0002 - AGÊNCIA CENTRO/000031 - UM/000032 - DOIS/Transferência|"
                             "3/0001 - MATRIZ/000032 - DOIS//Devolução"));
    EXPECT_FALSE(f->QRemessa->FieldByName("Tipo").Visible());

    TFConsRemessaEstoqueCob* c = ExibirConsRemessaEstoqueCob();
    SemDatas(c);
    EXPECT_EQ(Consultar(c), QStringLiteral("Parâmetros insuficientes para esta operação."));
    Pendentes(c);
    c->edtDestino_Codigo->setText(QStringLiteral("2"));
    c->edtDestino_Codigo->setValidated(false);
    ASSERT_EQ(Consultar(c), std::nullopt);
    EXPECT_EQ(Linhas(*c->QRemessa, {"Id", "Origem", "Cobrador"}), QStringLiteral("5/0001 - MATRIZ/000032 - DOIS"));
}

// A restricted user sees his sectors' shipments and those addressed to him, no other.
TEST_F(TelaConsultaAgente, SetoresDoUsuario)
{
    Exec(QStringLiteral("UPDATE Usuarios SET Pessoa_Id_Funcionario = 31 WHERE IdUser = 1"));
    kyforms::Direito("actNaoRestringirUsuario", false);
    kyforms::Direito("actNaoRestringirSetor", false);
    TFConsRemessaEstoqueAgente* f = ExibirConsRemessaEstoqueAgente();
    f->edtAgencia_Codigo->setText(QString());
    Pendentes(f);
    ASSERT_EQ(Consultar(f), std::nullopt);
    EXPECT_EQ(Linhas(*f->QRemessa, {"Id"}), QStringLiteral("1|3")) << "3 at his section, 1 addressed to him";

    TFConsRemessaEstoqueCob* c = ExibirConsRemessaEstoqueCob();
    Pendentes(c);
    ASSERT_EQ(Consultar(c), std::nullopt);
    EXPECT_EQ(Linhas(*c->QRemessa, {"Id"}), QStringLiteral("5")) << "6 neither leaves nor reaches his section";
}

// "Detalhes" opens the screen of the kind on the shipment, unless the user lacks its menu item.
TEST_F(TelaConsultaAgente, DetalhesPorTipo)
{
    QAction transf(QStringLiteral("Remessa de agente para agente"));
    const auto item = [&transf](const char* nome) -> const QAction* {
        return QLatin1String(nome) == QLatin1String("mniRemessaEstoqueAgenteTransf") ? &transf : nullptr;
    };
    EXPECT_EQ(Erro([&] { DetalharRemessaAgente(QStringLiteral("remessa"), 1, item); }),
              QStringLiteral("Usuário sem permissão para esta operação:\rRemessa de agência para agente"));
    transf.setEnabled(false);
    EXPECT_EQ(Erro([&] { DetalharRemessaAgente(QStringLiteral("Transferência"), 2, item); }),
              QStringLiteral("Usuário sem permissão para esta operação:\rRemessa de agente para agente"));
    transf.setEnabled(true);
    ASSERT_EQ(Erro([&] { DetalharRemessaAgente(QStringLiteral("Transferência"), 2, item); }), std::nullopt);
    TFRemessaEstoqueAgenteAgente* tela = FindForm<TFRemessaEstoqueAgenteAgente>();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(Linhas(*tela->dsMestre, {"Id", "AgenteDestino_Nome"}), QStringLiteral("2/DOIS"));
}

} // namespace
} // namespace estoqueTeste
