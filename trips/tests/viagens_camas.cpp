// The trip registry's driver beds, special seats and situations over the real tables: the
// reservation checks in their order, the identified seats against the quantity, the bed checks
// and a bed or reservation deleted with what hangs from it, the page rules, the trip delete's
// audit rows, and the situation rule with its dialog.

#include "KyDB.h"
#include "KyTestDescontos.h"
#include "KyMessageBox.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uViagemSituacaoDlg.h"

#include "viagens_apoio.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>

namespace viagens {
namespace {

using kyforms::Erro;
using kyforms::Mensagens;
using kyforms::Processar;

// Fixture shared by the whole suite: one trip of the 08:00 schedule on 10/06/2030, with a 44-seat
// map and three stops, already the current record of the registry form. Tests type into the form's
// datasets and then read the tables with SQL, so a check covers what was stored as well as what
// the form shows. SituacaoDlg builds on the same trip.
class Poltronas : public ViagemTeste {
protected:
    // The order matters: the base setup comes first, parent rows go in before the rows that name
    // them, and the rights and the trip with its stops are in place before the form opens and is
    // filtered to that trip. A row added by SQL after that point needs a refresh or an open before
    // the form can show it.
    void SetUp() override
    {
        ViagemTeste::SetUp();
        QStringList assentos;
        // Builds the value tuples (1, 1) to (1, 44), joined below into a single INSERT. Seat 44 is
        // therefore the last on the map and 45 the first outside it, the two numbers the bed test
        // uses.
        for (int i = 1; i <= 44; ++i)
            assentos << QStringLiteral("(1, %1)").arg(i);
        Exec(QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (1, 'ZP', 'ZZ PROMO')"));
        // The configuration has id 5 while its ticket type has id 1, so a test that finds 5 in a
        // reservation knows the configuration was stored and not the type.
        Exec(QStringLiteral("INSERT INTO VendaBilhete (Id, TipoBilhete_Id, Confirmado) VALUES (5, 1, 1)"));
        KyFrequenciaVendaConfiguracoes();
        Exec(QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ 44')"));
        Exec(QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES ") + assentos.join(u','));
        // Quantities stop at 2 for the three limited types. The category lists work in two
        // directions: a "Permitida" or "Disponivel" list lets in the categories it names, while a
        // "NaoMarca" list shuts them out. With CV in CategoriaNaoMarcaJovemParcial the trip
        // refuses a partial youth, and with only LD in CategoriaPermitidaMilitar it refuses the
        // military.
        const std::vector<std::pair<const char*, const char*>> parametros = {
            {"QtdPoltronaEspecialIdoso", "2"},         {"QtdPoltronaEspecialJovem", "2"},
            {"QtdPoltronaEspecialDeficiente", "2"},    {"CategoriaPermitidaIdosoGratuito", "CV"},
            {"CategoriaNaoMarcaIdosoParcial", ""},     {"CategoriaDisponivelPasseDeficiente", "CV"},
            {"CategoriaPermitidaJovemGratuito", "CV"}, {"CategoriaNaoMarcaJovemParcial", "CV"},
            {"CategoriaPermitidaMilitar", "LD"}};
        for (const auto& [nome, valor] : parametros) {
            Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES (:N, :V)"),
                 {{"N", QString::fromLatin1(nome)}, {"V", QString::fromLatin1(valor)}});
        }
        // Both page rights are granted by default; the page test takes them away case by case.
        kyforms::Direito("actPermitirBloquearPoltronaCamaMotorista", true);
        kyforms::Direito("actPermitirAdicionarPoltronasEspeciais", true);
        viagem = Viagem(Horario("08:00", 1), QStringLiteral("'2030-06-10'"));
        Exec(QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 1 WHERE Id = :V"), {{"V", viagem}});
        // Route point 2, whose section code is 0003, is left out on purpose: that section is
        // registered but is not a stop of this trip, which is what the stretch and situation tests
        // need for their refusals. Points 1, 3 and 4 have the codes 0001, 0004 and 0002.
        for (int complemento : {1, 3, 4})
            Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id) VALUES (:V, :C)"),
                 {{"V", viagem}, {"C", complemento}});
        form = ExibirCadViagem();
        form->Filtrar(form->dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(viagem));
    }
    // Goes through setText, the path of typed text, instead of assigning a value, so the field's
    // own handling runs: "3" becomes 0003, "internet" is stored as "Internet", and a ticket type
    // code fills in its configuration.
    static void Digitar(TKyZDataSet* ds, const char* campo, const QString& texto)
    {
        ds->FieldByName(QLatin1String(campo)).setText(texto);
    }
    // Typed into a new row and posted; the error that kept it, and the row cancelled then.
    static std::optional<QString> Inserir(TKyZDataSet* ds, std::vector<std::pair<const char*, QString>> campos)
    {
        // Append, the typing and Post all run inside Erro, so a refusal at any of the three is
        // returned the same way. Fields are typed in the order given, which matters when one
        // field's handling depends on another.
        const auto erro = Erro([&] {
            ds->Append();
            for (const auto& [campo, texto] : campos)
                Digitar(ds, campo, texto);
            ds->Post();
        });
        // Without the Cancel the refused row would stay in insert state and get in the way of the
        // next call. After a success the new row stays current, and callers read its fields
        // directly.
        if (erro)
            ds->Cancel();
        return erro;
    }
    int Situacoes() const
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemSituacao WHERE Viagem_Id = :V"), {{"V", viagem}});
    }

    int viagem = 0;
    TFCadViagem* form = nullptr;
};

// The refusal text for a category, fixed to CV because the fixture's trip has that one. The
// argument is the name the message uses, which can differ from what was typed: "Jovem" is refused
// as "Jovem Parcial".
QString Categoria(const char* tipo)
{
    return QStringLiteral("Operação não permitida.\rA liberação de poltrona especial do tipo \"%1\" não é permitida "
                          "para categoria 'CV'")
        .arg(QString::fromUtf8(tipo));
}

// The reservation checks in their order on one trip of category CV, which allows free seniors,
// disabled passes and free youths but not partial youths, and no military.
TEST_F(Poltronas, ChecagensDaReserva)
{
    // `configuracao` tells whether the ticket type code is typed as well; an empty `erro` means
    // the reservation must be accepted.
    struct Caso {
        const char* tipo;
        const char* quantidade;
        bool configuracao;
        std::optional<QString> erro;
    };
    // The cases share one trip and accepted rows stay, so their order is part of the test. Idoso 3
    // exceeds the limit of 2, Idoso 2 is saved, and only then can "idoso" 1 be a duplicate,
    // whatever its case. A promotional action may repeat but needs a configuration. Jovem 1 is
    // within its limit, so its refusal comes from the category. Idoso parcial 9 passes because the
    // limit of 2 does not apply to it.
    const std::vector<Caso> casos = {
        {"Idoso", "3", false, QStringLiteral("Quantidade de poltrona especial excedida para o tipo 'Idoso'.")},
        {"Idoso", "2", false, std::nullopt},
        {"idoso", "1", false, QStringLiteral("Duplicação de tipo Idoso.")},
        {"Ação promocional", "1", true, std::nullopt},
        {"AÇÃO PROMOCIONAL", "1", true, std::nullopt},
        {"Ação promocional", "1", false,
         QStringLiteral("É obrigatório informar uma configuração de venda de bilhete para uma Ação promocional.")},
        {"Jovem", "1", false, Categoria("Jovem Parcial")},
        {"Militar", "1", true, Categoria("Militar")},
        {"Deficiente", "0", false, QStringLiteral("Valor inválido no campo 'Quantidade'")},
        {"Deficiente", "3", false,
         QStringLiteral("Quantidade de poltrona especial excedida para o tipo 'Deficiente'.")},
        {"Deficiente", "2", false, std::nullopt},
        {"Idoso parcial", "9", false, std::nullopt},
        {"Espaço lunar", "1", false, QStringLiteral("Valor inválido no campo 'Tipo'")},
    };
    form->dsPoltronaEspecial->Open();
    for (const Caso& c : casos) {
        std::vector<std::pair<const char*, QString>> campos = {{"Tipo", QString::fromUtf8(c.tipo)},
                                                               {"Quantidade", QLatin1String(c.quantidade)}};
        if (c.configuracao)
            campos.push_back({"TipoBilhete_Codigo", QStringLiteral("ZP")});
        EXPECT_EQ(Inserir(form->dsPoltronaEspecial, campos), c.erro) << c.tipo << " " << c.quantidade;
    }
    // Five of the thirteen cases were accepted, and just those rows may exist, with the type in
    // its registered spelling even where capitals were typed. IFNULL is needed because CONCAT with
    // a NULL gives NULL and GROUP_CONCAT skips it, so reservations without a configuration would
    // drop out of the list.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Tipo, ':', Quantidade, ':', IFNULL(VendaBilhete_Id, '-'))"
                             " ORDER BY Id) FROM ViagemPoltronaEspecial WHERE Viagem_Id = :V"),
              {{"V", viagem}}),
        QStringLiteral("Idoso:2:-,Ação promocional:1:5,Ação promocional:1:5,Deficiente:2:-,Idoso parcial:9:-"));
    ASSERT_TRUE(form->dsPoltronaEspecial->Locate(QStringLiteral("VendaBilhete_Id"), Variant(5)));
    EXPECT_EQ(form->dsPoltronaEspecial->FieldByName(QStringLiteral("TipoBilhete_Descricao")).AsString(),
              QStringLiteral("ZZ PROMO ( ID 5 ) "));
}

// Identified seats stop at the quantity, the quantity cannot drop below them, and a reservation
// goes with its seats in one transaction: a refused delete keeps them all.
TEST_F(Poltronas, PoltronasIdentificadas)
{
    // Written by SQL before the datasets open, so the test starts from a reservation of exactly
    // two seats without passing through the checks of the previous test.
    Exec(QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade) VALUES (:V, 'Idoso', 2)"),
         {{"V", viagem}});
    TKyZDataSet* reserva = form->dsPoltronaEspecial;
    TKyZDataSet* numero = form->dsPoltronaEspecialNumero;
    reserva->Open();
    numero->Open();
    // No platform is typed here, and the list below expects "Ambos", the default. Seats 3 and 4
    // use up the quantity of 2, so seat 5 is the first one refused.
    EXPECT_EQ(Inserir(numero, {{"Poltrona", QStringLiteral("3")}}), std::nullopt);
    EXPECT_EQ(Inserir(numero, {{"Poltrona", QStringLiteral("4")}, {"Plataforma", QStringLiteral("internet")}}),
              std::nullopt);
    EXPECT_EQ(Inserir(numero, {{"Poltrona", QStringLiteral("5")}}),
              QStringLiteral("Todas as poltronas já foram informadas corretamente conforme a quantidade cadastrada "
                             "acima."));
    EXPECT_EQ(Lista(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Poltrona, ':', Plataforma) ORDER BY Poltrona)"
                                   " FROM ViagemPoltronaEspecialNumero")),
              QStringLiteral("3:Ambos,4:Internet"));
    // Two seats are identified, so lowering the quantity to 1 must fail. The Cancel afterwards
    // puts the 2 back and leaves edit mode before the delete is tried.
    reserva->Edit();
    Digitar(reserva, "Quantidade", QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { reserva->Post(); }),
              QStringLiteral("Existe mais poltronas identificadas informadas abaixo que a quantidade desejada.\rExclua "
                             "poltronas identificadas de modo que a quantidade seja igual a desejada."));
    reserva->Cancel();

    // A foreign key from a helper table makes the server refuse the reservation's row. It does not
    // protect the seats, so finding both of them afterwards shows that the refusal kept them too.
    // IF NOT EXISTS copes with a table left behind by a run that stopped before the DROP.
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ZZReferenciaReserva (Reserva_Id INT NOT NULL,"
                        " FOREIGN KEY (Reserva_Id) REFERENCES ViagemPoltronaEspecial (Id)) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO ZZReferenciaReserva SELECT Id FROM ViagemPoltronaEspecial"));
    EXPECT_TRUE(Erro([&] { reserva->Delete(); }));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemPoltronaEspecialNumero")), 2);
    Exec(QStringLiteral("DROP TABLE ZZReferenciaReserva"));
    // After the refused delete the seat list on the page must be open and complete again, not just
    // the table behind it. Pending events are handled first so that the form can settle.
    Processar();
    ASSERT_TRUE(numero->Active());
    EXPECT_EQ(numero->RecordCount(), 2);
    reserva->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemPoltronaEspecial")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemPoltronaEspecialNumero")), 0);
    // One audit row per deleted seat. The list has no DISTINCT, so rows left behind by the refused
    // delete would show up as a second "Ambos" and "Internet".
    EXPECT_EQ(Lista(QStringLiteral("SELECT GROUP_CONCAT(Valor ORDER BY Valor) FROM Historico.Historico"
                                   " WHERE Entidade = 'ViagemPoltronaEspecialNumero' AND Operacao = 'Exclusao'"
                                   " AND Atributo = 'Plataforma'")),
              QStringLiteral("Ambos,Internet"));
}

// A bed is a seat of the trip's map, once; its stretches name the trip's stops only; it goes
// with its stretches.
TEST_F(Poltronas, CamaMotorista)
{
    TKyZDataSet* cama = form->dsCamaMotorista;
    TKyZDataSet* trecho = form->dsCamaMotoristaTrecho;
    cama->Open();
    // 45 is just past the 44-seat map and 44 is its last seat, so the pair tests the edge. The
    // second 44 is on the map and fails only for being a repeat; its Cancel leaves the saved bed
    // current for the stretches that follow.
    EXPECT_EQ(Inserir(cama, {{"Poltrona", QStringLiteral("45")}}),
              QStringLiteral("A poltrona 45 não está disponível no vizo de poltronas."));
    EXPECT_EQ(Inserir(cama, {{"Poltrona", QStringLiteral("44")}}), std::nullopt);
    EXPECT_EQ(Inserir(cama, {{"Poltrona", QStringLiteral("44")}}), QStringLiteral("Registro duplicado."));
    trecho->Open();
    // Section 0003 is registered, yet the message is the one for an unknown section, because the
    // lookup admits only the stops of this trip.
    EXPECT_EQ(Inserir(trecho, {{"Embarque_Codigo", QStringLiteral("3")}}),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0003"));
    EXPECT_EQ(Inserir(trecho, {{"Embarque_Codigo", QStringLiteral("1")}, {"Desembarque_Codigo", QStringLiteral("2")}}),
              std::nullopt);
    // Inserir leaves the posted row current, so the name looked up from the typed code can be read
    // without a Locate.
    EXPECT_EQ(trecho->FieldByName(QStringLiteral("Desembarque_Nome")).AsString(), QStringLiteral("DESTINO"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Embarque_Id, '-', Desembarque_Id) FROM ViagemCamaMotoristaTrecho")),
              QStringLiteral("1-2"));

    // The delete is made on the bed alone; the stretch has to go with it and leave its own audit
    // row, whose boarding section is 1.
    cama->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemCamaMotorista")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemCamaMotoristaTrecho")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Operacao = 'Exclusao'"
                                    " AND Entidade = 'ViagemCamaMotoristaTrecho' AND Atributo = 'Embarque_Id'"
                                    " AND Valor = '1'")),
              1);

    // A trip without a seat map takes no bed at all.
    Exec(QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = NULL"));
    // The UPDATE went around the form, so the current record has to be read again before the bed
    // check can see that the map is gone. Seat 1 was on the map until then, which leaves the
    // missing map as the reason for the refusal.
    form->dsMestre->RefreshRecord();
    EXPECT_EQ(Inserir(cama, {{"Poltrona", QStringLiteral("1")}}),
              QStringLiteral("A poltrona 1 não está disponível no vizo de poltronas."));
}

// The two pages follow the line's type and their rights.
TEST_F(Poltronas, PaginasPorTipoDeLinhaEDireito)
{
    struct Caso {
        const char* tipo;
        bool direitoCama, direitoEspecial;
        bool cama, especial;
    };
    // The first three cases show that each right governs its own page and leaves the other alone.
    // The last two hold both rights and still close both pages, so the line's type outweighs the
    // rights.
    for (const Caso& c : {Caso{"Rodoviário", true, true, true, true}, Caso{"Rodoviário", false, true, false, true},
                          Caso{"Rodoviário", true, false, true, false}, Caso{"Encomenda", true, true, false, false},
                          Caso{"Fretamento", true, true, false, false}}) {
        Exec(QStringLiteral("UPDATE Linha SET Tipo = :T"), {{"T", QString::fromUtf8(c.tipo)}});
        kyforms::Direito("actPermitirBloquearPoltronaCamaMotorista", c.direitoCama);
        kyforms::Direito("actPermitirAdicionarPoltronasEspeciais", c.direitoEspecial);
        // The refresh brings the line's new type into the current record and must come before
        // HabilitarPaginas, which would otherwise decide on the previous case's type.
        form->dsMestre->RefreshRecord();
        form->HabilitarPaginas();
        EXPECT_EQ(form->pagCamaMotorista->isPageEnabled(), c.cama) << c.tipo;
        EXPECT_EQ(form->pagPoltronaEspecial->isPageEnabled(), c.especial) << c.tipo;
        EXPECT_TRUE(form->pagSituacao->isPageEnabled());
    }
}

// Deleting the trip writes, for its stops, beds, stretches, reservations and seats, the audit
// rows their page datasets write when the same rows are deleted there.
TEST_F(Poltronas, ExclusaoDaViagemAuditada)
{
    // Creates the same rows for both deletions, so that their audits can be compared.
    // LAST_INSERT_ID() ties each child to the parent inserted by the statement just before it;
    // another insert between the two would attach the child to the wrong row.
    const auto criar = [this] {
        Exec(QStringLiteral("INSERT INTO ViagemCamaMotorista (Viagem_Id, Poltrona) VALUES (:V, 7)"), {{"V", viagem}});
        Exec(QStringLiteral("INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id,"
                            " Desembarque_Id) VALUES (LAST_INSERT_ID(), 1, 2)"));
        Exec(QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade) VALUES"
                            " (:V, 'Idoso', 2)"),
             {{"V", viagem}});
        Exec(QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona,"
                            " Plataforma) VALUES (LAST_INSERT_ID(), 9, 'Agência')"));
        Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = 30, PortaoEmbarque = 'B' WHERE Viagem_Id = :V"),
             {{"V", viagem}});
    };
    // The parent ids differ between the two deletions; their presence and every other value count.
    const auto auditoria = [](int desde) {
        // Returns the deletion audit after a given id as one ordered text. The escaped underscore
        // in '%\_Id' matches a real underscore, so values of id attributes are blanked while their
        // presence still counts. In 'Viagem_%' the underscore is a wildcard that demands one more
        // character, which keeps out the rows of Viagem itself, as only the second deletion
        // removes the trip.
        return Lista(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Entidade, Atributo, Tipo,"
                                    " IF(Atributo LIKE '%\\_Id', '', Valor)) ORDER BY Entidade, Atributo, Valor)"
                                    " FROM Historico.Historico WHERE Id > :Desde AND Operacao = 'Exclusao'"
                                    " AND Entidade LIKE 'Viagem_%'"),
                     {{"Desde", desde}});
    };
    // The highest audit id marks where a round begins; IFNULL turns an empty table into 0, so that
    // "Id >" still works.
    const auto ultimo = [] { return Contar(QStringLiteral("SELECT IFNULL(MAX(Id), 0) FROM Historico.Historico")); };
    criar();
    int antes = ultimo();
    form->dsItem->Open();
    // Mode 0 removes only the current stop, so it is repeated until none is left. The bed and the
    // reservation exist once each and take a single Delete.
    while (!form->dsItem->IsEmpty())
        form->ExcluirItens(0);
    form->dsCamaMotorista->Open();
    form->dsCamaMotorista->Delete();
    form->dsPoltronaEspecial->Open();
    form->dsPoltronaEspecial->Delete();
    const QString pelasPaginas = auditoria(antes);
    // Makes sure the reference text has real content; two empty audits would otherwise compare as
    // equal at the end.
    EXPECT_TRUE(pelasPaginas.contains(QStringLiteral("ViagemItem|PortaoEmbarque|1|B")));
    EXPECT_TRUE(pelasPaginas.contains(QStringLiteral("ViagemPoltronaEspecialNumero|Plataforma|1|Agência")));

    // The page deletions took the stops away but left the trip, so the stops go in again before
    // criar, whose UPDATE needs them to set the time and the gate.
    for (int complemento : {1, 3, 4})
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id) VALUES (:V, :C)"),
             {{"V", viagem}, {"C", complemento}});
    criar();
    // Only this round has a situation. Its entity name would pass the audit filter, so the final
    // comparison also requires that deleting it with the trip adds no deletion row there.
    Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, 'Normal',"
                        " CURRENT_DATE)"),
         {{"V", viagem}});
    // Taken again after the inserts, so the second text holds the audit of the trip's delete and
    // nothing from the first round.
    antes = ultimo();
    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem WHERE Id = :V"), {{"V", viagem}}), 0);
    EXPECT_EQ(auditoria(antes), pelasPaginas);
}

// A situation equal to the current one is refused unless its blocking type differs.
TEST_F(Poltronas, SituacaoJaAtiva)
{
    // A null `atual` means the trip has no situation yet; a null `atualTipo` is stored as NULL, as
    // for a situation that blocks nothing.
    struct Caso {
        const char* atual;
        const char* atualTipo;
        const char* nova;
        const char* novaTipo;
        bool aceita;
    };
    // Situation and blocking type compare without regard to case: "normal" equals "Normal" and
    // "agência" equals "Agência". Moving from Agência to Internet is a real change and passes, but
    // a blocked trip given "Bloqueada" with an empty type is refused, so leaving the type out does
    // not count as a difference.
    for (const Caso& c :
         {Caso{nullptr, nullptr, "Normal", "", true}, Caso{"Normal", nullptr, "normal", "", false},
          Caso{"Bloqueada", "Agência", "Bloqueada", "Internet", true},
          Caso{"Bloqueada", "Agência", "Bloqueada", "agência", false},
          Caso{"Bloqueada", "Agência", "Bloqueada", "", false}, Caso{"Bloqueada", "Agência", "Normal", "", true}}) {
        // Each case starts from an empty table, so the situation inserted next, if there is one,
        // is the current one.
        Exec(QStringLiteral("DELETE FROM ViagemSituacao"));
        if (c.atual)
            Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, DataSituacao)"
                                " VALUES (:V, :S, :T, CURRENT_DATE)"),
                 {{"V", viagem},
                  {"S", QString::fromUtf8(c.atual)},
                  {"T", c.atualTipo ? Variant(QString::fromUtf8(c.atualTipo)) : Variant::null()}});
        const int antes = Situacoes();
        const auto erro = Erro([&] {
            form->AdicionarSituacao(QString::fromUtf8(c.nova), QString::fromUtf8(c.novaTipo), 0, QStringLiteral("X"));
        });
        EXPECT_EQ(erro,
                  c.aceita ? std::nullopt : std::optional<QString>(QStringLiteral("Esta situação já está ativa.")))
            << c.nova << " " << c.novaTipo;
        // The count is compared as well as the message: a refusal must write nothing, and an
        // acceptance exactly one row.
        EXPECT_EQ(Situacoes(), antes + (c.aceita ? 1 : 0));
    }
}

// Adds to the trip fixture a way to drive the situation dialog, which blocks its caller while it
// is open.
class SituacaoDlg : public Poltronas {
protected:
    // One round of the dialog opened by "Nova": `preencher` types into it, then OK; the error
    // that kept it open (and then Cancel), or none when it closed.
    std::optional<QString> Rodada(const std::function<void(TFViagemSituacaoDlg*)>& preencher)
    {
        // Collects the error messages for as long as it lives, so each round sees only its own.
        Mensagens m;
        std::optional<QString> erro;
        // The handler has to be registered before navSituacaoNovaClick at the end, because that
        // call returns only when the dialog is gone.
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFViagemSituacaoDlg*>(w);
            ASSERT_NE(d, nullptr);
            preencher(d);
            d->setModalResult(mrOk);
            Processar();
            // Still visible after OK means that the dialog's close check refused. The last message
            // is the reason, and "(sem mensagem)" stands for a silent refusal, so it can be told
            // apart from a dialog that closed. Cancel then lets the blocked click return.
            if (d->isVisible()) {
                erro = m.erros.isEmpty() ? QStringLiteral("(sem mensagem)") : m.erros.last();
                d->setModalResult(mrCancel);
                Processar();
            }
            closeIfOpen(*d);
        });
        form->navSituacaoNovaClick();
        return erro;
    }
};

// The OK checks: the section of "Concluída" must be a stop of the trip; "Cancelada" asks for the
// password before anything is written; leaving the list of another situation drops the section.
TEST_F(SituacaoDlg, ChecagensDoDialogo)
{
    form->dsSituacao->Open();
    // The situation is set first because it decides whether the section can be edited: only
    // "Concluída" opens that field, which is checked before the code is typed.
    const auto situacao = [](TFViagemSituacaoDlg* d, const char* s, const char* codigo) {
        d->cbxSituacao->setText(QString::fromUtf8(s));
        d->edtObs->setText(QStringLiteral("MOTIVO"));
        EXPECT_EQ(d->edtSecc_Codigo->ReadOnly(), QString::fromUtf8(s) != QStringLiteral("Concluída"));
        d->edtSecc_Codigo->setText(QLatin1String(codigo));
    };
    EXPECT_EQ(Rodada([&](TFViagemSituacaoDlg* d) { situacao(d, "Concluída", ""); }),
              QStringLiteral("O campo 'Seccionamento' não pode ficar em branco."));
    // Section 3 is registered but is not a stop here; ExecutarSemViagem accepts the same code
    // because it has no trip to compare with.
    EXPECT_EQ(Rodada([&](TFViagemSituacaoDlg* d) { situacao(d, "Concluída", "3"); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0003"));
    EXPECT_EQ(Rodada([&](TFViagemSituacaoDlg* d) {
                  situacao(d, "Bloqueada", "");
                  EXPECT_TRUE(d->cbxTipo->isEnabled());
              }),
              QStringLiteral("O campo 'Tipo de bloqueio' não pode ficar em branco."));
    EXPECT_EQ(Situacoes(), 0);

    QString subtitulo;
    EXPECT_EQ(Rodada([&](TFViagemSituacaoDlg* d) {
                  situacao(d, "Cancelada", "");
                  // The handler for the password dialog is set while the form is still being
                  // filled, since that dialog opens later, inside the OK that Rodada gives.
                  // Refusing the password leaves the situation dialog open without a message,
                  // hence "(sem mensagem)" and no row written.
                  whenModal(
                      [&](QWidget* w) {
                          auto* s = qobject_cast<TFConfSenhaDlg*>(w);
                          ASSERT_NE(s, nullptr);
                          subtitulo = s->pagMestre->subtitle();
                          s->setModalResult(mrCancel);
                          Processar();
                          closeIfOpen(*s);
                      },
                      d);
              }),
              QStringLiteral("(sem mensagem)"));
    EXPECT_EQ(subtitulo, QStringLiteral("Senha requerida para cancelar uma viagem."));
    EXPECT_EQ(Situacoes(), 0);

    EXPECT_EQ(Rodada([&](TFViagemSituacaoDlg* d) {
                  situacao(d, "Concluída", "4");
                  d->cbxSituacao->setText(QStringLiteral("Normal"));
                  // setText does not move the focus, so the focus-out event is sent by hand to the
                  // inner combo box; leaving it is what clears the section. The fields are then
                  // filled again so that this round can end in a valid OK.
                  QFocusEvent saida(QEvent::FocusOut);
                  QCoreApplication::sendEvent(d->cbxSituacao->ComboBox(), &saida);
                  EXPECT_EQ(d->edtSecc_Codigo->Text(), QString());
                  situacao(d, "Concluída", "4");
              }),
              std::nullopt);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Situacao, '/', IFNULL(Seccionamento_Id, '-'), '/', Obs)"
                                   " FROM ViagemSituacao WHERE Viagem_Id = :V ORDER BY Id DESC LIMIT 1"),
                    {{"V", viagem}}),
              QStringLiteral("Concluída/4/MOTIVO"));
    // The dataset was opened at the start of the test and is not reopened here, so these values
    // show that the form itself brings in the new row and makes it current. Section 4 appears by
    // its name, MEIO.
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Concluída"));
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("Seccionamento")).AsString(), QStringLiteral("MEIO"));
}

// An error of the registry shows and the dialog comes back with what was typed; a user no longer
// registered still shows in the list.
TEST_F(SituacaoDlg, RepeteAposErro)
{
    // The existing "Normal" serves twice: it makes the same situation typed below a repeat, and
    // its user 999 tests the list at the end.
    Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao, Usuario_Id) VALUES"
                        " (:V, 'Normal', CURRENT_DATE, 999)"),
         {{"V", viagem}});
    Mensagens m;
    int rodadas = 0;
    QString motivo;
    // Kept in a std::function because the handler has to name itself to be registered again for
    // the second showing.
    std::function<void(QWidget*)> responder = [&](QWidget* w) {
        auto* d = qobject_cast<TFViagemSituacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        if (++rodadas == 1) {
            d->cbxSituacao->setText(QStringLiteral("Normal"));
            d->edtObs->setText(QStringLiteral("DE NOVO"));
            d->setModalResult(mrOk);
            Processar();
            // Registered only after the first OK has been processed, so it waits for the dialog
            // that comes back and not for the one just closed. Here the dialog's own checks pass
            // and the refusal comes from the registry, which is why there is a second showing.
            whenModal(responder);
        } else {
            motivo = d->edtObs->Text();
            d->setModalResult(mrCancel);
            Processar();
        }
        closeIfOpen(*d);
    };
    whenModal(responder);
    form->navSituacaoNovaClick();
    Processar();
    EXPECT_EQ(rodadas, 2);
    EXPECT_EQ(motivo, QStringLiteral("DE NOVO"));
    EXPECT_TRUE(m.erros.contains(QStringLiteral("Esta situação já está ativa.")));
    EXPECT_EQ(Situacoes(), 1);
    // The row must be listed with an empty user name. If the query demanded a matching user, the
    // row would vanish and the count would be 0.
    form->dsSituacao->Open();
    EXPECT_EQ(form->dsSituacao->RecordCount(), 1);
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("Usuario")).AsString(), QString());
}

// The console's entry: one showing, the record filled on OK.
TEST_F(SituacaoDlg, ExecutarSemViagem)
{
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFViagemSituacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->cbxSituacao->setText(QStringLiteral("Concluída"));
        d->edtObs->setText(QStringLiteral("FIM"));
        // Without a trip any registered section will do; the engine decides per trip.
        d->edtSecc_Codigo->setText(QStringLiteral("3"));
        d->setModalResult(mrOk);
        Processar();
        closeIfOpen(*d);
    });
    TViagemSituacao s;
    EXPECT_TRUE(ExecutarViagemSituacao(0, s));
    // The whole record is compared, so a field filled by mistake fails too. Code 3 arrives as
    // section id 3, and DigitouSenha stays false because "Concluída", unlike "Cancelada", asks for
    // no password.
    EXPECT_EQ(s, (TViagemSituacao{.Situacao = QStringLiteral("Concluída"),
                                  .TipoBloqueio = QString(),
                                  .Obs = QStringLiteral("FIM"),
                                  .Seccionamento_Id = 3,
                                  .DigitouSenha = false}));
}

} // namespace
} // namespace viagens
