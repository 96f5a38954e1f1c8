// Transfers by direction: one row per reason, the signed transfers only, the departure region by
// the schedule's direction, the stop the vehicle came from, the filters (a vehicle's code found
// inside the description, taken literally) and the orders.

#include "baldeacao_apoio.h"

#include "BaldeacaoSentido.h"

namespace baldeacao {
namespace {

// Adds to the rows of Baldeacoes what the report by direction reads: regions, granting
// authorities, a return schedule and a reason group, then four transfers in March. Two of these
// reach the expected lists and give three rows, since the second carries two reasons.
class Sentido : public Baldeacoes {
protected:
    void SetUp() override
    {
        Baldeacoes::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Regiao (Id, Nome) VALUES (2, 'Centro-Oeste')",
            "UPDATE UF SET Regiao_Id = 2 WHERE Sigla = 'SC'",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT'), (2, 'DER')",
            "UPDATE Linha SET PoderConcedente_Id = IF(Codigo = '00100', 2, 1)",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
            " (3, 2, 'Volta', '10:00', 1, 1)",
            "INSERT INTO GrupoMotivoBaldeacao (Id, Descricao) VALUES (1, 'PANES')",
            "INSERT INTO GrupoMotivoBaldeacaoItem (GrupoMotivoBaldeacao_Id, MotivoBaldeacao_Id) VALUES (1, 3), (1, 7)",
        });
        const int a = Baldeacao({.Data = Dia(5, 3), .Seccionamento = 2});
        Baldeacao({.Data = Dia(6, 3), .Horario = 3, .Seccionamento = 3, .Motivos = {7, 1}});
        // Inside the period but in no expected list, so a cancelled transfer that slipped into the
        // report would break the unfiltered case.
        Baldeacao({.Data = Dia(7, 3), .Cancelada = true});
        const int semAutorizacao = Baldeacao({.Data = Dia(8, 3)});
        // Nothing but the authorising person differs from a plain transfer, so its absence from
        // the lists hangs on this value alone.
        Exec(QStringLiteral("UPDATE Baldeacao SET Pessoa_Id_Autorizacao = 999 WHERE Id = :B"), {{"B", semAutorizacao}});
        // The vehicle in transit recorded at the first stop of the first transfer's trip.
        Exec(QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id) SELECT Primeiro.Id FROM Baldeacao"
                            " JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id"
                            " JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id"
                            " JOIN ViagemItem AS Primeiro ON Primeiro.Viagem_Id = ViagemItem.Viagem_Id"
                            " AND Primeiro.TempoTotal = 0 WHERE Baldeacao.Id = :B"),
             {{"B", a}});
    }
    TParametrosBaldeacaoSentido Parametros() const
    {
        TParametrosBaldeacaoSentido p;
        p.DataInicial = Dia(1, 3);
        p.DataFinal = Dia(31, 3);
        return p;
    }
    // Flattens each row to day|reason|vehicle|stop of origin|departure region, in the order the
    // query returns them, so one comparison checks both content and sorting. The cursor is left at
    // the end.
    static QStringList Linhas(TKyZReadOnlyQuery& q)
    {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << QStringList{q.FieldByName("DataOperacao").AsDateTime().toQDate().toString(QStringLiteral("dd")),
                             q.FieldByName("MotivoBaldeacao_Descricao").AsString(),
                             q.FieldByName("VeiculoBaldeado").AsString(), q.FieldByName("OrigemViagem").AsString(),
                             q.FieldByName("Saida").AsString()}
                     .join(u'|');
        return r;
    }
};

TEST_F(Sentido, RowsPerReasonRegionsFiltersAndOrders)
{
    const QString a = QStringLiteral("05|03 - PANE MECÂNICA|1001 - AAA-0001|CURITIBA|Sul");
    const QString b7 = QStringLiteral("06|07 - PANE ELÉTRICA|1001 - AAA-0001|JOINVILLE|Centro-Oeste");
    const QString b1 = QStringLiteral("06|01 - TROCA DE VEÍCULO PROGRAMADA|1001 - AAA-0001|JOINVILLE|Centro-Oeste");
    // One filter or order per case: ajuste changes a fresh copy of the March parameters, and
    // linhas holds the exact rows in their exact order.
    struct Caso {
        const char* nome;
        std::function<void(TParametrosBaldeacaoSentido&)> ajuste;
        QStringList linhas;
    };
    // The vehicle cases tell a literal search from a pattern: "00" occurs inside 1001 and keeps
    // all three rows, while "1%1" would also match 1001 if the percent sign acted as a wildcard,
    // so it must find nothing. An end on 1 February before a start on 1 March gives an empty list,
    // not an error.
    const std::vector<Caso> casos = {
        {"the period, by date", [](auto&) {}, {a, b7, b1}},
        {"by reason", [](auto& p) { p.Ordem = 3; }, {b1, a, b7}},
        {"region Centro-Oeste: the return's departure end",
         [](auto& p) { p.Sentido = QStringLiteral("Centro-Oeste"); },
         {b7, b1}},
        {"region Sul", [](auto& p) { p.Sentido = QStringLiteral("Sul"); }, {a}},
        {"granting authority", [](auto& p) { p.PoderConcedente_Id = 2; }, {a}},
        {"line", [](auto& p) { p.Linha_Codigo = QStringLiteral("00200"); }, {b7, b1}},
        {"reason", [](auto& p) { p.MotivoBaldeacao_Id = 1; }, {b1}},
        {"reason group", [](auto& p) { p.GrupoMotivoBaldeacao_Id = 1; }, {a, b7}},
        {"vehicle code inside the description", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("00"); }, {a, b7, b1}},
        {"vehicle code taken literally", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("1%1"); }, {}},
        {"end before start", [](auto& p) { p.DataFinal = Dia(1, 2); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TParametrosBaldeacaoSentido p = Parametros();
        c.ajuste(p);
        auto q = AbrirBaldeacaoSentido(C(), p);
        EXPECT_EQ(Linhas(*q), c.linhas);
    }
    // The fields are read straight after opening, so they belong to the first row by date, the
    // transfer of 5 March.
    auto q = AbrirBaldeacaoSentido(C(), Parametros());
    EXPECT_EQ(q->FieldByName("Periodo").AsString(), QStringLiteral("01/03/2025 até 31/03/2025"));
    EXPECT_EQ(q->FieldByName("Linha_Descricao").AsString(), QStringLiteral("00100 - CURITIBA x PONTA GROSSA"));
    EXPECT_EQ(q->FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("0002 - PONTA GROSSA"));
    EXPECT_EQ(q->FieldByName("PessoaAutorizacao_Nome").AsString(), QStringLiteral("ZZ FISCAL"));
}

} // namespace
} // namespace baldeacao

#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uConsBaldeacaoSentido.h"
#include "uDemonstrativosOperacionais.h"
#include "uRSImprimirZeos.h"

#include <QDialog>
#include <QPushButton>

namespace baldeacao {
namespace {

// The screen: the dates required, the look-ups' refusals, the list and its print as report 173.
TEST_F(Sentido, ScreenChecksListsAndPrintsAsReport173)
{
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ExibirConsBaldeacaoSentido"))();
    auto* f = FindForm<TFConsBaldeacaoSentido>();
    ASSERT_NE(f, nullptr);
    // Erro hands back the message of the error raised, or nullopt when there is none. Both dates
    // are still empty here, so the wizard must refuse to advance.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));
    f->edtDataOperacao_Inicial->setAsDate(Dia(1, 3));
    f->edtDataOperacao_Final->setAsDate(Dia(31, 3));
    // Each code has no row behind it, and the message must end with the code typed. The reason
    // uses 9 because 7 is a reason that exists.
    for (auto [edit, texto, mensagem] :
         {std::tuple{f->edtPoderConcedente_Id, "7", "Poder concedente não cadastrado ou indisponível: 7"},
          std::tuple{f->edtGrupoMotivoBaldeacao_Id, "7",
                     "Grupo de motivo da baldeação não cadastrado ou indisponível: 7"},
          std::tuple{f->edtMotivoBaldeacao_Id, "9", "Motivo da baldeação não cadastrado ou indisponível: 9"}}) {
        edit->setText(QString::fromLatin1(texto));
        EXPECT_EQ(Erro([&] { edit->Validate(); }), QString::fromUtf8(mensagem));
        // An emptied look-up must validate without complaint. It also keeps the unknown code from
        // filtering the search made below.
        edit->setText(QString());
        edit->Validate();
    }
    // Two rows must follow, the number the Centro-Oeste case gives above; Sul would give one and
    // no region three.
    f->cbxSentido->setItemIndex(3);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResult);
    EXPECT_EQ(f->QBaldeacao->RecordCount(), 2);
    EXPECT_EQ(f->QBaldeacao->FieldByName("OrigemViagem").DisplayLabel(), QStringLiteral("Seccionamento saída"));
    EXPECT_FALSE(f->QBaldeacao->FieldByName("Periodo").Visible());

    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, TotalLinhas,"
        " `SQL`, Bloqueio) VALUES (173, 'Baldeações por sentido', '', 6, 1, 1, 80, 66, 'SELECT 1 AS Nada', 0)")});
    // Both start at zero, so the checks after the print fail if the print window never opens.
    int numero = 0, linhas = 0;
    // Runs while navImprimirClick is held in the modal window: it notes the report number and row
    // count, then cancels. Another dialog is closed with -1 instead, so that the test doesn't wait
    // for a user.
    whenModal([&](QWidget* w) {
        auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
        if (!janela) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(-1);
            return;
        }
        numero = janela->Layout().Numero;
        if (DataSet* ds = janela->DataSet())
            linhas = ds->RecordCount();
        janela->btnCancelar->click();
    });
    Erro([&] { f->navImprimirClick(); });
    EXPECT_EQ(numero, 173);
    EXPECT_EQ(linhas, 2);

    // No transfer falls on 1 or 2 January. The wizard still advances to an empty list, and it is
    // the print that refuses.
    f->Assistente->setActivePage(f->pagMestre);
    f->edtDataOperacao_Inicial->setAsDate(Dia(1, 1));
    f->edtDataOperacao_Final->setAsDate(Dia(2, 1));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->navImprimirClick(); }), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace
} // namespace baldeacao
