// The ALP attendance in BP-e contingency over fixture vouchers: the open vouchers by each
// criterion as a table (the registration dates left out with a number or a document, the expired
// and counter-entered never shown, the passenger's prefix taken literally), the lines one row per
// ticket with the issued ones marked, and the screen offscreen from the main menu's registration
// to the attendance of a line through the contingency sale.

#include "AtendimentoAlpContingencia.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "uAtendimentoAlpBPeContingencia.h"
#include "uBilhetes.h"
#include "uFiscal.h"
#include "uMenuPrincipal.h"
#include "uServicos.h"

#include <QScopeGuard>

#include "fiscal_apoio.h"

namespace contingenciaAlp {
namespace {

using namespace fiscal;

// The five vouchers differ in one trait apiece, so the expected numbers in the tests can be read
// off the inserts. Their dates are counted from CURRENT_DATE, which keeps an open voucher open and
// an expired one expired on whatever day the tests run.
class Contingencia : public FiscalTeste {
protected:
    // Voucher 101 names its passenger through person 41 and leaves the text name NULL, while the
    // others carry a free text and no person. The passenger criterion and the itinerary's
    // passenger name need both forms to be covered.
    void SetUp() override
    {
        // The base rows come first because the inserts below refer to sections 1 to 3 and to
        // person 11, the client of voucher 104, without creating them.
        FiscalTeste::SetUp();
        // The statements run parents first: persons before their CPF, vouchers before
        // counter-entries and lines, lines before their boarding records, additions, discounts and
        // issued tickets. A new row has to follow the one its id points to.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (40, 'Fisica', 'ANA CLIENTE'),"
                           " (41, 'Fisica', 'MARIA PASSAGEIRA')"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (40, '846.205.173-80')"),
            // 101 open today with a named passenger; 102 expired today; 103 with its counter-entry;
            // 104 requisitioned by a company ten days ago; 105 not confirmed.
            QStringLiteral(
                "INSERT INTO Alp (Id, Numero, Tipo, Emissor, Confirmada, DataRegistro, DataValidade,"
                " Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino, Pessoa_Id_Cliente,"
                " Pessoa_Id_Destino, Pessoa_Nome_Destino) VALUES"
                " (1, 101, 'Agência', 'Dorvale', 1, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 1, 3, 40,"
                "  41, NULL),"
                " (2, 102, 'Agência', 'Dorvale', 1, CURRENT_DATE, CURRENT_DATE, 1, 3, 40, NULL, 'X'),"
                " (3, 103, 'Agência', 'Dorvale', 1, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 1, 3, 40,"
                "  NULL, 'X'),"
                " (4, 104, 'Requisitada', 'Dorvale', 1, DATE_SUB(CURRENT_DATE, INTERVAL 10 DAY),"
                "  DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 2, 1, 11, NULL, 'JOAO 50% DESCONTO'),"
                " (5, 105, 'Agência', 'Dorvale', 0, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 1, 3, 40,"
                "  NULL, 'X')"),
            QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id) VALUES (3)"),
            // The lines of 101: three tickets of which two were issued, one without boarding record,
            // one issued.
            QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque,"
                           " Seccionamento_Id_Origem, Seccionamento_Id_Destino) VALUES"
                           " (11, 1, 3, 100, 2, 5, 1, 3), (12, 1, 1, 50, 0, 0, 1, 2), (13, 1, 1, 60, 1, 0, 2, 3)"),
            QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque,"
                           " Seccionamento_Id_Desembarque) VALUES (11, 1, 3), (13, 2, 3)"),
            QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (11, 6), (11, 4)"),
            QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, Valor) VALUES (11, 'Recurso', 1),"
                           " (11, 'Efetivo', 2), (11, 'Limite', 3)"),
            QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (11, 900), (11, 901),"
                           " (13, 902)"),
        });
    }

    // Loads the vouchers a filter finds into a new dataset and joins their numbers with a bar in
    // the order they came, so one comparison covers both the set and its order. Two vouchers would
    // read "101|104" and no voucher gives an empty text.
    static QString Numeros(const TFiltroAtendimentoAlp& f)
    {
        TKyClientDataSet alps;
        PrepararAlpsAtendimento(alps);
        CarregarAlpsAtendimento(C(), f, alps);
        QStringList r;
        for (alps.First(); !alps.Eof(); alps.Next())
            r << alps.FieldByName("Numero").AsString();
        return r.join(QLatin1Char('|'));
    }
};

TEST_F(Contingencia, AlpsAbertasPorCriterio)
{
    const TDateTime hoje = TDateTime::today();
    // Both ends are today, so 104, registered ten days ago, stays out unless a case moves the
    // start back or carries a number or document that leaves the dates out.
    const TFiltroAtendimentoAlp deHoje{.DataInicial = hoje, .DataFinal = hoje};
    struct Caso {
        TFiltroAtendimentoAlp filtro;
        const char* esperado;
        const char* porque;
    };
    // Each case is built on its own copy of the one-day filter, so a criterion set for one case
    // does not leak into the next.
    const auto com = [&](std::function<void(TFiltroAtendimentoAlp&)> ajuste) {
        TFiltroAtendimentoAlp f = deHoje;
        ajuste(f);
        return f;
    };
    // The first case also covers confirmation: 105 was registered today and is valid for thirty
    // days, so its missing confirmation is what keeps it out. For the lone % case, a percent sign
    // read as an SQL wildcard would bring 101 back, which is why the expected result is empty. The
    // cases that go back fifteen days do it to reach 104.
    const Caso casos[] = {
        {deHoje, "101", "today's open ones: not expired, not counter-entered, confirmed"},
        {com([](auto& f) { f.Numero = 104, f.TemNumero = true; }), "104", "a number leaves the dates out"},
        {com([](auto& f) { f.Numero = 102, f.TemNumero = true; }), "", "valid through today only"},
        {com([](auto& f) { f.Numero = 103, f.TemNumero = true; }), "", "its counter-entry"},
        {com([](auto& f) { f.Cliente_Documento = QStringLiteral("846.205.173-80"); }), "101", "the client's CPF"},
        {com([](auto& f) { f.Cliente_Documento = QStringLiteral("45.997.418/0001-53"); }), "104",
         "a company client by its legal person, without the dates"},
        {com([](auto& f) { f.DataInicial = f.DataInicial.addDays(-15), f.Tipo = QStringLiteral("Requisitada"); }),
         "104", "the type"},
        {com([](auto& f) { f.AgenciaEmitente = QStringLiteral("0002"); }), "", "the issuing agency"},
        {com([](auto& f) { f.AgenciaDestino = QStringLiteral("0003"); }), "101", "the destination agency"},
        {com([](auto& f) { f.Passageiro = QStringLiteral("MARIA"); }), "101", "the passenger person's name"},
        {com([](auto& f) { f.Passageiro = QStringLiteral("%"); }), "", "a % typed is a % sought"},
        {com([](auto& f) { f.DataInicial = f.DataInicial.addDays(-15), f.Passageiro = QStringLiteral("JOAO 50%"); }),
         "104", "the voucher's passenger name, % literally"},
    };
    // EXPECT rather than ASSERT, so one failing criterion does not hide the outcome of the others.
    for (const Caso& c : casos)
        EXPECT_EQ(Numeros(c.filtro), QString::fromLatin1(c.esperado)) << c.porque;
}

TEST_F(Contingencia, ItinerarioUmaLinhaPorPassagem)
{
    TKyClientDataSet itens;
    PrepararItinerariosAlp(itens);
    // The argument is the voucher's row id, 1, and not its number, 101.
    CarregarItinerariosAlp(C(), 1, itens);
    QStringList linhas;
    for (itens.First(); !itens.Eof(); itens.Next())
        linhas << QStringLiteral("%1 %2-%3 %4 %5 %6")
                      .arg(itens.FieldByName("Id").AsString(), itens.FieldByName("Embarque_Codigo").AsString(),
                           itens.FieldByName("Desembarque_Codigo").AsString(), itens.FieldByName("Total").DisplayText(),
                           itens.FieldByName("QtdDisponivel").AsString(),
                           itens.FieldByName("Emitido").AsBoolean() ? QStringLiteral("emitido") : QStringLiteral("-"));
    EXPECT_EQ(
        linhas,
        (QStringList{QStringLiteral("11 0001-0003 111,00 1 emitido"), QStringLiteral("11 0001-0003 111,00 1 emitido"),
                     QStringLiteral("11 0001-0003 111,00 1 -"), QStringLiteral("13 0002-0003 61,00 0 emitido")}))
        << "the line without boarding record is left out";
    // The loop left the dataset past its last row, so it goes back before a field is read. The
    // name comes from person 41, as this voucher has no text name.
    itens.First();
    EXPECT_EQ(itens.FieldByName("Passageiro_Nome").AsString(), QStringLiteral("MARIA PASSAGEIRA"));
    // Voucher 5 has no lines, and loading it into the same dataset must clear the four rows of the
    // previous load instead of adding to them.
    CarregarItinerariosAlp(C(), 5, itens);
    EXPECT_TRUE(itens.IsEmpty());
}

// What the contingency sale was asked for, in place of the confirmation screen.
class VendaRegistrada : public IConfirmarPassagem {
public:
    explicit VendaRegistrada(std::vector<TAberturaConfirmarPassagem>& Pedidos) : m_pedidos(Pedidos) {}
    void AbrirConfirmarPassagem(const TAberturaConfirmarPassagem& a) override
    {
        m_pedidos.push_back(a);
        // Marks the ticket as issued under the unused sale id 903, so the screen finds a changed
        // state when it reads the itinerary again after the sale.
        Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (:P, 903)"),
             {{"P", a.AlpPassagem_Id}});
    }

private:
    // The registry takes over this object, so the requests are kept in the caller's vector, where
    // the test can still read them. That vector has to outlive the registration.
    std::vector<TAberturaConfirmarPassagem>& m_pedidos;
};

TEST_F(Contingencia, TelaDoMenuAteOAtendimento)
{
    RegistrarFiscal();
    ASSERT_TRUE(TServico<IAtendimentoAlpContingencia>::Registrado()) << "the main menu offers \"Atendimento de ALP\"";
    std::vector<TAberturaConfirmarPassagem> pedidos;
    TServico<IConfirmarPassagem>::Registrar(QStringLiteral("AbrirConfirmarPassagem"),
                                            std::make_unique<VendaRegistrada>(pedidos));
    // Runs on a failed ASSERT too, which returns from the test early. As it is declared after
    // pedidos it is destroyed before it, so the registry does not keep a sale that refers to a
    // vector already gone.
    const auto remover =
        qScopeGuard([] { TServico<IConfirmarPassagem>::Remover(QStringLiteral("AbrirConfirmarPassagem")); });
    // The agency given here comes back at the end as the issuing agency of the sale request.
    TServico<IAtendimentoAlpContingencia>::Obter().ExibirAtendimentoAlpBPeContingencia({QStringLiteral("0003")});
    auto* f = FindForm<TFAtendimentoAlpBPeContingencia>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Agencia_Codigo, QStringLiteral("0003"));
    EXPECT_EQ(f->edtDataInicial->AsDate(), TDateTime::today());

    // The client's document and the agencies as typed.
    const auto validar = [](TKyComboEdit* e, const char* texto) {
        e->setText(QString::fromUtf8(texto));
        return Erro([e] { e->Validate(); });
    };
    // The last digit is wrong, so the number is refused before any client is looked up. The next
    // one has valid check digits but belongs to nobody in the fixture, hence the other message.
    EXPECT_EQ(validar(f->edtCliente_Documento, "84620517381"),
              QStringLiteral("Número de CPF ou CNPJ inválido: 846.205.173-81"));
    EXPECT_EQ(validar(f->edtCliente_Documento, "12345678909"), QStringLiteral("Cliente não cadastrado."));
    EXPECT_EQ(validar(f->edtCliente_Documento, "45997418000153"), std::nullopt);
    EXPECT_EQ(f->edtCliente_Documento->Text(), QStringLiteral("45.997.418/0001-53"));
    EXPECT_EQ(f->edtCliente_Nome->Text(), QStringLiteral("EXPRESSO NORTE LTDA"));
    EXPECT_EQ(validar(f->edtCliente_Documento, "846.205.173-80"), std::nullopt);
    EXPECT_EQ(f->edtCliente_Nome->Text(), QStringLiteral("ANA CLIENTE"));
    // Section codes are filled with zeros to four digits before the search, so 9 is looked up as
    // 0009 and 3 finds 0003.
    EXPECT_EQ(validar(f->edtDestino_Codigo, "9"), QStringLiteral("Seccionamento não cadastrado ou indisponível: 0009"));
    EXPECT_EQ(validar(f->edtDestino_Codigo, "3"), std::nullopt);
    EXPECT_EQ(f->edtDestino_Nome->Text(), QStringLiteral("RODOVIARIA JOINVILLE"));

    // Going to the page loads the vouchers by what the fields hold now: the last accepted CPF and
    // destination 0003. 104 belongs to another client, so one row remains.
    f->Assistente->setActivePage(f->pagAlp);
    ASSERT_EQ(f->Assistente->activePage(), f->pagAlp);
    ASSERT_EQ(f->cdsAlp->RecordCount(), 1);
    EXPECT_EQ(f->cdsAlp->FieldByName("Cliente_Nome").AsString(), QStringLiteral("ANA CLIENTE"));
    f->Assistente->setActivePage(f->pagItinerario);
    ASSERT_EQ(f->cdsItinerario->RecordCount(), 4);

    // The cursor stands on the first row, which is issued already. The refusal has to come before
    // the sale is asked for, so the request list stays empty.
    EXPECT_EQ(Erro([f] { f->btnAtenderClick(); }), QStringLiteral("Esta passagem do itinerário já foi emitida."));
    EXPECT_TRUE(pedidos.empty());
    f->cdsItinerario->setRecNo(3);
    f->btnAtenderClick();
    ASSERT_EQ(pedidos.size(), 1u);
    const TAberturaConfirmarPassagem& a = pedidos.front();
    EXPECT_EQ(a.ConfirmarTipo, ctBPeContingencia);
    EXPECT_EQ(a.TipoAtendimento, ctALP);
    EXPECT_EQ(a.AlpPassagem_Id, 11);
    EXPECT_EQ(a.AgenciaEmitente, QStringLiteral("0003"));
    // The four codes are joined to be compared at once: origin 0001, destination 0003, boarding
    // 0001 and landing 0003.
    EXPECT_EQ(a.ConsultaHorario.Origem_Codigo + a.ConsultaHorario.Destino_Codigo + a.ConsultaHorario.Embarque_Codigo
                  + a.ConsultaHorario.Desembarque_Codigo,
              QStringLiteral("0001000300010003"));
    // Read again after the sale: the third ticket of the line is issued now.
    int emitidos = 0;
    // Three of the four rows were issued before the sale, so 4 shows both that the sale was
    // recorded and that the screen reloaded its rows.
    for (f->cdsItinerario->First(); !f->cdsItinerario->Eof(); f->cdsItinerario->Next())
        emitidos += f->cdsItinerario->FieldByName("Emitido").AsBoolean() ? 1 : 0;
    EXPECT_EQ(emitidos, 4);
}

} // namespace
} // namespace contingenciaAlp
