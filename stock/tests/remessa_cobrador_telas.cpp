// The collector shipment screen offscreen: trips typed and found among the intermediate trips,
// a trip row without its trip refused, a shipment without trips refused at confirmation, then
// confirmed with its numbers in transit and no holder; "Dados antigos" shows the old single trip.

#include "KyDB.h"
#include "KyStdCtrls.h"
#include "uConsultaDlg.h"
#include "uRemessaEstoqueCob.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// The head office holds BPR 1-200; line 00700 runs an intermediate trip on 2030-02-03 at 07:00.
class TelaRemessaCob : public EstoqueTeste {
protected:
    void SetUp() override
    {
        // The base runs first because the statements below that update Seccionamento and select
        // from it act on rows that must already exist.
        EstoqueTeste::SetUp();
        // The rows build on one another by id, from place to line to timetable to trips. Trips 1
        // and 2 share the timetable and hour but differ in date and in Intermediaria, so the date
        // typed in a test decides whether an intermediate trip is found.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (90, 'ZZTERRA', 'ZT')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (90, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (90, 90, 90)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (90, 'ZT', 'ZZ', 90, 90)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (90, 'ZZ CIDADE', 90)"),
            QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 90"),
            QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) SELECT Id, 'Normal'"
                           " FROM Seccionamento"),
            QStringLiteral(
                "INSERT INTO Parametro (Nome, Valor) VALUES ('PrazoLimiteEmDiasParaAcessoTerceiroVencido', '0')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id)"
                           " VALUES (1, '00700', 10, 1, 2)"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '07:00')"),
            QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, Confirmado, Intermediaria)"
                           " VALUES (1, 1, '2030-02-03', '07:00', 1, 1), (2, 1, '2030-02-04', '07:00', 1, 0)"),
        });
        Numeros(kBPR, 1, 200, kMatriz);
    }

    // A trip row typed field by field; the post's error.
    static std::optional<QString> Viagem(TFRemessaEstoqueCob* f, const char* data)
    {
        TKyZDataSet& v = *f->dsViagem;
        // An error at any step, Append included, skips the steps after it and becomes the result,
        // so a refusal need not come from Post.
        const auto erro = Erro([&] {
            v.Append();
            v.FieldByName("Linha_Codigo").setText(QStringLiteral("700"));
            v.FieldByName("Horario_Sentido").setText(QStringLiteral("Ida"));
            v.FieldByName("Viagem_HoraSaida").setText(QStringLiteral("07:00"));
            // A null date leaves the field untouched, which is how a test gets a row with no trip
            // behind it.
            if (data)
                v.FieldByName("Viagem_DataSaida").setText(QString::fromLatin1(data));
            v.Post();
        });
        // A refused row would stay open in the dataset; cancelling it lets the next call append
        // afresh and keeps the row out of later listings.
        if (v.IsEditing())
            v.Cancel();
        return erro;
    }
};

TEST_F(TelaRemessaCob, ViagensEConfirmacao)
{
    TFRemessaEstoqueCob* f = AbrirRemessaEstoqueCob();
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    EXPECT_EQ(m.FieldByName("Origem_Nome").AsString(), QStringLiteral("MATRIZ"));
    m.FieldByName("Destino_Codigo").setText(QStringLiteral("2"));
    // The header is posted before an item or a trip is added under it.
    m.Post();
    f->Assistente->setActivePage(f->pagItem);
    TKyZDataSet& i = *f->dsItem;
    i.Append();
    i.FieldByName("Produto_Codigo").setText(QStringLiteral("BPR"));
    i.FieldByName("NumeroInicial").setAsInteger(1);
    i.FieldByName("NumeroFinal").setAsInteger(50);
    i.Post();
    // Both ends of the range count: 50 - 1 + 1 = 50.
    EXPECT_EQ(f->edtItemQtdTotal->Text(), QStringLiteral("50"));
    // The shipment already has a valid item here, so the missing trips are the reason left for
    // refusing.
    EXPECT_EQ(Erro([f] { f->mniConfirmarClick(); }), QStringLiteral("Falta informar as viagens."));

    f->Assistente->setActivePage(f->pagViagem);
    TKyZDataSet& v = *f->dsViagem;
    v.Append();
    // The look-up fails as the field is set, before any Post, and the message shows the code
    // padded to five digits. The row is still open afterwards, hence the Cancel.
    EXPECT_EQ(Erro([&] { v.FieldByName("Linha_Codigo").setText(QStringLiteral("12")); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 00012"));
    v.Cancel();
    EXPECT_EQ(Viagem(f, nullptr), QStringLiteral("O campo 'Data saída' deve ter um valor")) << "no date, no trip";
    // Dates are typed day first, so this is 4 February, the day of trip 2, which exists with
    // Intermediaria = 0.
    EXPECT_EQ(Viagem(f, "04/02/2030"), QStringLiteral("Viagem não cadastrada ou indisponível."))
        << "not an intermediate trip";
    ASSERT_EQ(Viagem(f, "03/02/2030"), std::nullopt);
    // The typed 700 became 00700, the four typed values resolved to trip 1, and the refused rows
    // left nothing behind.
    EXPECT_EQ(Linhas(v, {"Linha_Codigo", "Viagem_Id"}), QStringLiteral("00700/1"));

    // Yes to the confirmation, No to the guide.
    kyforms::Mensagens msg(mrNo);
    // The listed answer goes to the first question; the second gets the mrNo given at
    // construction.
    msg.respostas = {mrYes};
    f->mniConfirmarClick();
    // The size is asserted because the next check indexes the second message.
    ASSERT_EQ(msg.textos.size(), 2) << msg.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msg.textos[1], QStringLiteral("Confirma a impressão da guia de remessa?"));
    EXPECT_EQ(m.FieldByName("Confirmada").DisplayText(), QStringLiteral("Sim"));
    // COUNT of a column skips nulls, so 50/0 means fifty numbers in transit, all with a null
    // holder.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(COUNT(*), '/', COUNT(Pessoa_Id_Funcionario)) FROM ProdutoIndividual"
                                   " WHERE EmTransito = 1")),
              QStringLiteral("50/0"))
        << "in transit with no collector named";
    // This same date was accepted before, so the refusal now comes from the confirmed state and
    // not from the trip look-up.
    EXPECT_EQ(Viagem(f, "03/02/2030"), QStringLiteral("Este registro já foi confirmado."));
}

TEST_F(TelaRemessaCob, DadosAntigos)
{
    // The old trip sits in columns of the shipment row itself; no RemessaEstoqueCobViagem row is
    // added.
    Exec(QStringLiteral("INSERT INTO RemessaEstoqueCob (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                        " DataRemessa, HoraRemessa, Seccionamento_Id_OrigemViagem, Seccionamento_Id_DestinoViagem,"
                        " Linha_Id, DataSaida, HoraSaida, Sentido) VALUES (9, 1, 2, '2020-01-01', '08:00:00', 1, 2,"
                        " 1, '2020-01-02', '07:00:00', 'Ida')"));
    TFRemessaEstoqueCob* f = AbrirRemessaEstoqueCob(9);
    QString dados;
    // The handler is set before the click that opens the dialog. If the dialog never appeared,
    // dados would stay empty and the comparison would fail.
    QuandoAberto<TFConsultaDlg>([&dados](TFConsultaDlg* d) {
        dados = d->windowTitle() + QLatin1Char(' ') + Linhas(*d->DataSource->DataSet(), {"Campo", "Conteudo"});
    });
    f->mniConsDadosAntigosClick();
    EXPECT_EQ(dados, QStringLiteral("Dados antigos Origem da viagem/0001 - MATRIZ|Destino da viagem/0002 - AGÊNCIA "
                                    "CENTRO|Linha/00700 - MATRIZ x AGÊNCIA CENTRO|Data da saída/02/01/2020|Hora da "
                                    "saída/07:00|Sentido/Ida"));
}

} // namespace
} // namespace estoqueTeste
