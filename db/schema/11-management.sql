-- Ticket management: the student entities behind student identities.
CREATE TABLE IF NOT EXISTS qbx.EntidadeEstudantil (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(150) NOT NULL,
    NomeUsual VARCHAR(50) NULL
) ENGINE=InnoDB;
