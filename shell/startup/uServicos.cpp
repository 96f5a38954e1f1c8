#include "uServicos.h"

#include "Exception.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QSignalBlocker>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The state a binding took away from its control, given back when the condition holds again.
class TVinculo : public QObject {
public:
    TVinculo(QObject* controle, std::function<bool()> disponivel)
        : QObject(controle), m_disponivel(std::move(disponivel))
    {
    }

    void Condicao(std::function<bool()> disponivel) { m_disponivel = std::move(disponivel); }

    void Aplicar()
    {
        const bool disponivel = m_disponivel();
        if (!disponivel && !m_retirado) {
            m_visivel = visivel();
            m_habilitado = habilitado();
            definir(false, false);
            m_retirado = true;
        } else if (disponivel && m_retirado) {
            m_retirado = false;
            definir(m_visivel, m_habilitado);
        }
    }

private:
    QAction* acao() const { return qobject_cast<QAction*>(parent()); }
    QAbstractButton* botao() const { return qobject_cast<QAbstractButton*>(parent()); }

    bool visivel() const
    {
        if (QAction* a = acao())
            return a->isVisible();
        return !botao()->isHidden();
    }

    // What the control's own setting says: Qt reports a hidden action as disabled, and a button
    // inside a disabled parent as disabled too.
    bool habilitado() const
    {
        if (QAction* a = acao()) {
            if (a->isVisible())
                return a->isEnabled();
            const QSignalBlocker bloqueio(a);
            a->setVisible(true);
            const bool h = a->isEnabled();
            a->setVisible(false);
            return h;
        }
        return !botao()->testAttribute(Qt::WA_ForceDisabled);
    }

    void definir(bool visivel, bool habilitado)
    {
        if (QAction* a = acao()) {
            a->setVisible(visivel);
            a->setEnabled(habilitado);
        } else {
            botao()->setVisible(visivel);
            botao()->setEnabled(habilitado);
        }
    }

    std::function<bool()> m_disponivel;
    bool m_retirado = false;
    bool m_visivel = false;
    bool m_habilitado = false;
};

struct TRegistro {
    // Engines may ask from worker threads; registrations and bindings belong to the GUI thread.
    std::mutex trava;
    std::map<std::pair<std::type_index, QString>, std::shared_ptr<void>> implementacoes;
    std::vector<QPointer<TVinculo>> vinculos;
};

TRegistro& registro()
{
    static TRegistro r;
    return r;
}

void vincular(QObject* controle, std::function<bool()> disponivel)
{
    if (!controle)
        return;
    TVinculo* vinculo = nullptr;
    for (QObject* filho : controle->children())
        if ((vinculo = dynamic_cast<TVinculo*>(filho)))
            break;
    if (vinculo) {
        vinculo->Condicao(std::move(disponivel));
    } else {
        vinculo = new TVinculo(controle, std::move(disponivel));
        registro().vinculos.emplace_back(vinculo);
    }
    vinculo->Aplicar();
}

} // namespace

namespace ServicosRegistro {

void Registrar(std::type_index Tipo, const QString& Nome, std::shared_ptr<void> Implementacao)
{
    TRegistro& r = registro();
    {
        // The one replaced goes after the lock: its destructor may ask the registry too.
        const std::lock_guard trava(r.trava);
        std::shared_ptr<void>& lugar = r.implementacoes[{Tipo, Nome}];
        std::swap(lugar, Implementacao);
        if (!lugar)
            r.implementacoes.erase({Tipo, Nome});
    }
    Implementacao.reset();
    // A control may go, or a new binding come, while the bound ones are being looked at.
    std::erase_if(r.vinculos, [](const QPointer<TVinculo>& v) { return v.isNull(); });
    const std::vector<QPointer<TVinculo>> vinculos = r.vinculos;
    for (const QPointer<TVinculo>& v : vinculos)
        if (v)
            v->Aplicar();
}

std::shared_ptr<void> Implementacao(std::type_index Tipo, const QString& Nome)
{
    TRegistro& r = registro();
    const std::lock_guard trava(r.trava);
    const auto i = r.implementacoes.find({Tipo, Nome});
    return i == r.implementacoes.end() ? nullptr : i->second;
}

QStringList Nomes(std::type_index Tipo)
{
    TRegistro& r = registro();
    const std::lock_guard trava(r.trava);
    QStringList nomes;
    for (const auto& [chave, implementacao] : r.implementacoes)
        if (chave.first == Tipo && implementacao)
            nomes << chave.second;
    return nomes;
}

void Recusar(const QString& Mensagem)
{
    throw Exception(Mensagem);
}

} // namespace ServicosRegistro

void VincularDisponibilidade(QAction* Item, std::function<bool()> Disponivel)
{
    vincular(Item, std::move(Disponivel));
}

void VincularDisponibilidade(QAbstractButton* Botao, std::function<bool()> Disponivel)
{
    vincular(Botao, std::move(Disponivel));
}
