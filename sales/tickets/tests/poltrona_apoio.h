#pragma once

// What the tests of the ticket writers and windows share over the departure of the sale-engine
// tests (line 00010 outbound at 08:30 on 10/03/2031 over São Paulo 0001, Registro 0005, Ponta
// Grossa 0004 and Curitiba 0002, seats 1 to 8): a right granted or taken, the session agent's hold
// of a seat, and another workstation writing in a transaction of its own that it holds open a while.

#include "../../engines/tests/engines_partida.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

#include <QAction>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>

class PoltronaTest : public PartidaTest {
protected:
    // The right's action shown, and enabled as Tem says.
    void direito(const char* acao, bool tem)
    {
        QAction* a = dm.ActionList.Action(QString::fromLatin1(acao));
        ASSERT_NE(a, nullptr) << acao;
        a->setVisible(true);
        a->setEnabled(tem);
    }

    // The session agent's hold of a seat on a stretch; its id.
    int segurar(int poltrona, const QString& embarque = QStringLiteral("0001"),
                const QString& desembarque = QStringLiteral("0002"))
    {
        KyExecSQL(dm.Connection, QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA90 (Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona, Reserva,
                                       Agencia, Agente, dGrav, cHoraGr, Sistema)
            VALUES ('00001', '00010', '2031-03-10', '08:30', '1', :Embarque, :Desembarque, :Poltrona, 0, '0002', 'Z31',
                    CURRENT_DATE, CURRENT_TIME, 'QBX'))"),
                  {{"Embarque", embarque}, {"Desembarque", desembarque}, {"Poltrona", poltrona}});
        return numero(QStringLiteral("SELECT MAX(Id) FROM RoDaz.MVDQA90"));
    }
    int segurar(int poltrona, const char* embarque, const char* desembarque)
    {
        return segurar(poltrona, QString::fromLatin1(embarque), QString::fromLatin1(desembarque));
    }
};

// Another workstation on a connection of its own: from construction it runs Escrever in its
// transaction, then holds the transaction open a while before it commits, as a slower writer does;
// the constructor returns once Escrever is done (or failed), so that the test's own write meets
// the other's open transaction. Terminar waits for the commit.
class OutraEstacao {
public:
    explicit OutraEstacao(std::function<void(SqlConnection&)> Escrever, int EsperaMs = 600)
        : m_fio([this, escrever = std::move(Escrever), EsperaMs] {
              m_erro = erroDe([&] {
                  SqlConnection c;
                  c.setParams(KyTestDb::instance().tcpParams());
                  c.Connect();
                  SqlTransaction tx(c);
                  escrever(c);
                  escrito();
                  std::this_thread::sleep_for(std::chrono::milliseconds(EsperaMs));
                  m_confirmando = true;
                  tx.commit();
              });
              // Also on a failure before the end of the write, so that the test goes on to see it.
              escrito();
          })
    {
        m_escrito.wait();
    }
    ~OutraEstacao()
    {
        if (m_fio.joinable())
            m_fio.join();
    }

    // Whether the other workstation has reached its commit: read right after the test's own write,
    // it tells that write waited for the other's.
    bool Confirmou() const { return m_confirmando.load(); }
    // Waits for the commit; the other workstation's error (empty when none).
    QString Terminar()
    {
        if (m_fio.joinable())
            m_fio.join();
        return m_erro;
    }

    // The other workstation's writer of a seat of the departure: seat 5 on the stretch checked
    // through the routine for agent Z32 at agency 0002 (its refusal raised), then Insercao.
    static std::function<void(SqlConnection&)> Poltrona5(const char* Embarque, const char* Desembarque,
                                                         const QString& Insercao)
    {
        return [embarque = QString::fromLatin1(Embarque), desembarque = QString::fromLatin1(Desembarque),
                Insercao](SqlConnection& c) {
            KyExecSQL(c,
                      QStringLiteral("CALL Proc_VerificarPoltrona('0002', 'Z32', '00010', '2031-03-10', '08:30', 'Ida',"
                                     " :Embarque, :Desembarque, 5, 0, NULL, NULL)"),
                      {{"Embarque", embarque}, {"Desembarque", desembarque}});
            const Variant msg = KyScalar(c, QStringLiteral("SELECT Mensagem FROM Proc_VerificarPoltrona"));
            if (!msg.isNull())
                RaiseError(msg.toString());
            KyExecSQL(c, Insercao);
        };
    }

private:
    void escrito()
    {
        if (!m_contado.exchange(true))
            m_escrito.count_down();
    }

    std::latch m_escrito{1};
    std::atomic<bool> m_contado{false};
    std::atomic<bool> m_confirmando{false};
    QString m_erro;
    std::thread m_fio;
};
